#include "dice.h"

#include <string>
#include <variant>

#include "application.h"
#include "random_source.h"
#include "roll_dice.h"

namespace ludoria {

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : TForm(owner) {
  BuildLayout();
  ConnectHandlers();
  RandomSource.SeedFromClock();
}

void TForm1::ConnectHandlers() {
  connect(btnRoll, &QPushButton::clicked, this, [this] { btnRollClick(btnRoll); });
  connect(chkBonus, &QCheckBox::clicked, this, [this] { chkBonusClick(chkBonus); });
  connect(mnuExit, &QAction::triggered, this, [this] { mnuExitClick(mnuExit); });
  connect(mnuRoll, &QAction::triggered, this, [this] { mnuRollClick(mnuRoll); });
  connect(mnuReSeed, &QAction::triggered, this, [this] { mnuReSeedClick(mnuReSeed); });
}

namespace {

// Field text reaches the engine as UTF-8: anything beyond ASCII is then
// simply not a whole number.
std::string FieldText(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

void TForm1::btnRollClick(QObject* /*Sender*/) {
  try {
    const TRollOutcome outcome = RollDice(RandomSource, FieldText(edNumberOfSides),
                                          FieldText(edNumberOfDice), FieldText(edBonus));
    if (const auto* total = std::get_if<std::string>(&outcome)) {
      lblTotal->setText(QString::fromStdString(*total));
      return;
    }
  } catch (...) {
    // Whatever failed, the player sees the one refusal below.
  }
  Application->MessageBox(QString::fromUtf8(kRefusal.text), QString::fromUtf8(kRefusal.caption),
                          MB_OK);
}

void TForm1::chkBonusClick(QObject* /*Sender*/) {
  if (chkBonus->isChecked()) {
    edBonus->setText(QString());
    edBonus->show();
  } else {
    edBonus->setText(QStringLiteral("0"));
    edBonus->hide();
  }
}

void TForm1::mnuExitClick(QObject* /*Sender*/) { Halt(0); }

void TForm1::mnuRollClick(QObject* /*Sender*/) { btnRollClick(nullptr); }

void TForm1::mnuReSeedClick(QObject* /*Sender*/) { RandomSource.SeedFromClock(); }

}  // namespace ludoria
