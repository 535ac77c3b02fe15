// What the window tests share: a pinned clock, a shown and active main
// window, and a watcher that reads and dismisses modal boxes.
#pragma once

#include <cstdint>
#include <memory>

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include "dice.h"

namespace ludoria::testing {

// The clock every test reads; SeedFromClock seeds with this value.
extern std::uint32_t pinned_seconds;
std::uint32_t PinnedClock();

// What a modal box showed before the watcher pressed its OK button.
struct SeenBox {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type buttons = 0;
  bool ok_button = false;
  bool application_modal = false;  // the other windows take no input
};

// Watches for modal boxes while it lives, records each and presses OK.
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
