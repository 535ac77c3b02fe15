// The main window: two number fields, a check box revealing a bonus field, a
// Total display, a Roll button, and the File and Options menus.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "form.h"

namespace ludoria {

class TForm1 : public TForm {
 public:
  // Builds the window and its controls, then seeds RandomSource from the
  // clock, so the generator is seeded before any command can arrive.
  explicit TForm1(QWidget* owner = nullptr);

  // Owned by the window; named as in the form designer.
  QLineEdit* edNumberOfSides;
  QLineEdit* edNumberOfDice;
  QLineEdit* edBonus;
  QCheckBox* chkBonus;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* btnRoll;
  QLabel* lblTotal;
  QLabel* Label3;
  QMenuBar* MainMenu1;
  QMenu* mnuFile;
  QAction* mnuExit;
  QMenu* mnuOptions;
  QAction* mnuRoll;
  QAction* mnuReSeed;

  // Rolls the three fields' texts: a total replaces the Total display, any
  // failure shows the refusal's box and leaves the Total as it was. Throws
  // nothing. Sender is not looked at.
  void btnRollClick(QObject* Sender);
  // After the check box changed: checked shows the bonus field emptied,
  // clear hides it holding "0".
  void chkBonusClick(QObject* Sender);
  // Ends the process at once with status 0.
  [[noreturn]] void mnuExitClick(QObject* Sender);
  // Exactly as pressing Roll.
  void mnuRollClick(QObject* Sender);
  // Reseeds RandomSource from the clock; nothing visible changes.
  void mnuReSeedClick(QObject* Sender);

 private:
  void BuildLayout();
  void ConnectHandlers();
};

// The main window, once the application has created it.
extern TForm1* Form1;

}  // namespace ludoria
