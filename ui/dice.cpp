/*
 * Connects the controls of a small dice window to the roll engine. The constructor gives the base
 * form a layout and a table of named handlers, then looks up the controls the handlers work on.
 * Button and menu rolls share one path, which draws on the same RandomSource that construction and
 * the reseed command seed.
 */
#include "dice.h"

#include <string>
#include <variant>

#include "application.h"
#include "random_source.h"
#include "roll_dice.h"

namespace ludoria {

TForm1* Form1 = nullptr;

// The table's keys must match the layout's OnClick strings, and the Find arguments its control and
// menu names; the compiler checks neither. The lookups rely on the base form being built first.
TForm1::TForm1()
    : TForm(DiceLayout(),
            {
                {"btnRollClick", [this](TObject* sender) { btnRollClick(sender); }},
                {"chkBonusClick", [this](TObject* sender) { chkBonusClick(sender); }},
                {"mnuExitClick", [this](TObject* sender) { mnuExitClick(sender); }},
                {"mnuRollClick", [this](TObject* sender) { mnuRollClick(sender); }},
                {"mnuReSeedClick", [this](TObject* sender) { mnuReSeedClick(sender); }},
            }),
      edNumberOfSides(Find<TEdit>("edNumberOfSides")),
      edNumberOfDice(Find<TEdit>("edNumberOfDice")),
      edBonus(Find<TEdit>("edBonus")),
      chkBonus(Find<TCheckBox>("chkBonus")),
      Label1(Find<TLabel>("Label1")),
      Label2(Find<TLabel>("Label2")),
      btnRoll(Find<TButton>("btnRoll")),
      lblTotal(Find<TLabel>("lblTotal")),
      Label3(Find<TLabel>("Label3")),
      MainMenu1(Find<TMainMenu>("MainMenu1")),
      mnuFile(Find<TMenuItem>("mnuFile")),
      mnuExit(Find<TMenuItem>("mnuExit")),
      mnuOptions(Find<TMenuItem>("mnuOptions")),
      mnuRoll(Find<TMenuItem>("mnuRoll")),
      mnuReSeed(Find<TMenuItem>("mnuReSeed")) {
  RandomSource.SeedFromClock();
}

void TForm1::btnRollClick(TObject* /*Sender*/) {
  try {
    // Field text reaches the engine as UTF-8: anything beyond ASCII is then
    // simply not a whole number.
    const TRollOutcome outcome =
        RollDice(RandomSource, edNumberOfSides->Text(), edNumberOfDice->Text(), edBonus->Text());
    // An outcome holding no string falls through to the refusal, just as an exception does.
    if (const auto* total = std::get_if<std::string>(&outcome)) {
      lblTotal->SetCaption(*total);
      return;
    }
  } catch (...) {
    // Whatever failed, the player sees the one refusal below.
  }
  try {
    Application->MessageBox(std::string(kRefusal.text), std::string(kRefusal.caption));
  } catch (...) {
    // Not even the box could be shown; nothing escapes this handler.
  }
}

void TForm1::chkBonusClick(TObject* /*Sender*/) {
  if (chkBonus->Checked()) {
    edBonus->SetText("");
    edBonus->Show();
  } else {
    // A roll reads this field even while it is hidden, so a 5 left here would still reach
    // RollDice.
    edBonus->SetText("0");
    edBonus->Hide();
  }
}

void TForm1::mnuExitClick(TObject* /*Sender*/) { Halt(0); }

// Null will do, since the handler ignores its sender.
void TForm1::mnuRollClick(TObject* /*Sender*/) { btnRollClick(nullptr); }

void TForm1::mnuReSeedClick(TObject* /*Sender*/) { RandomSource.SeedFromClock(); }

}  // namespace ludoria
