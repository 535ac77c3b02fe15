// The main window: two number fields, a check box revealing a bonus field, a
// Total display, a Roll button, and the File and Options menus.
#pragma once

#include "controls.h"
#include "form.h"
#include "layout.h"

namespace ludoria {

class TForm1 : public TForm {
 public:
  // Builds the window and its controls from the layout, then seeds
  // RandomSource from the clock, so the generator is seeded before any
  // command can arrive.
  TForm1();

  // Owned by the window; named as in the form designer.
  TEdit* edNumberOfSides;
  TEdit* edNumberOfDice;
  TEdit* edBonus;
  TCheckBox* chkBonus;
  TLabel* Label1;
  TLabel* Label2;
  TButton* btnRoll;
  TLabel* lblTotal;
  TLabel* Label3;
  TMainMenu* MainMenu1;
  TMenuItem* mnuFile;
  TMenuItem* mnuExit;
  TMenuItem* mnuOptions;
  TMenuItem* mnuRoll;
  TMenuItem* mnuReSeed;

  // Rolls the three fields' texts: a total replaces the Total display, any
  // failure shows the refusal's box and leaves the Total as it was. Throws
  // nothing. Sender is not looked at.
  void btnRollClick(TObject* Sender);
  // After the check box changed: checked shows the bonus field emptied,
  // clear hides it holding "0".
  void chkBonusClick(TObject* Sender);
  // Ends the process at once with status 0.
  [[noreturn]] void mnuExitClick(TObject* Sender);
  // Exactly as pressing Roll.
  void mnuRollClick(TObject* Sender);
  // Reseeds RandomSource from the clock; nothing visible changes.
  void mnuReSeedClick(TObject* Sender);
};

// The window as designed, at 96 pixels per inch.
const TFormLayout& DiceLayout();

// The main window, once the application has created it.
extern TForm1* Form1;

}  // namespace ludoria
