// What the Qt window tests share: the main window shown and active, its
// native widgets, real input, and a watcher that reads and dismisses the real
// modal boxes.
#pragma once

#include <cstdint>
#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "dice.h"
#include "form_fixture.h"

namespace ludoria::testing {

// The Qt widgets behind the main window's controls, under the same names.
struct NativeForm {
  explicit NativeForm(const TForm1& form);
  QMainWindow* window;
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
};

// What a modal box showed before the watcher pressed its OK button.
struct SeenBox {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type buttons = 0;
  bool ok_button = false;
  bool application_modal = false;  // the other windows take no input
  QWidget* owner = nullptr;        // the window it stands over (transient for)
};

// Watches for real modal boxes while it lives, records each and presses OK.
class BoxWatcher {
 public:
  BoxWatcher();
  const QList<SeenBox>& Seen() const { return seen_; }

 private:
  void Poll();
  QTimer timer_;
  QList<SeenBox> seen_;
};

// A main window with the clock pinned, shown and active, as after start-up.
std::unique_ptr<TForm1> ShowMainWindow(std::uint32_t clock_seconds = 1);

// Types text into field as keystrokes.
void Type(QWidget* field, const QString& text);

}  // namespace ludoria::testing
