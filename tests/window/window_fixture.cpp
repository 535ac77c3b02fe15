/*
 * Supplies the window tests with a repeatable clock, a ready form and simulated input.
 * ShowMainWindow stores the requested second in a global that PinnedClock returns, so the latest
 * call sets the time for everyone. BoxWatcher polls every 5 ms; its timer keeps firing inside a
 * modal box's own event loop, which is how the box gets closed while the test's click is still
 * waiting.
 */
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "random_source.h"

namespace ludoria::testing {

std::uint32_t pinned_seconds = 1;
std::uint32_t PinnedClock() { return pinned_seconds; }

BoxWatcher::BoxWatcher() {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(5);
}

void BoxWatcher::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  SeenBox seen;
  seen.text = box->text();
  seen.caption = box->windowTitle();
  seen.icon = box->icon();
  seen.buttons = box->buttons().size();
  seen.ok_button = box->button(QMessageBox::Ok) != nullptr;
  seen.application_modal = box->windowModality() == Qt::ApplicationModal;
  // Recorded before the click, since pressing OK closes the box.
  seen_.append(seen);
  box->button(QMessageBox::Ok)->click();
}

std::unique_ptr<TForm1> ShowMainWindow(std::uint32_t clock_seconds) {
  pinned_seconds = clock_seconds;
  // Set before the form is built, so its construction already sees the pinned time.
  RandomSource.SetClock(PinnedClock);
  auto form = std::make_unique<TForm1>();
  form->show();
  QApplication::setActiveWindow(form.get());
  if (!QTest::qWaitForWindowActive(form.get())) qFatal("the main window did not become active");
  return form;
}

void Type(QWidget* field, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(field, c.toLatin1());
    } else {  // what a keyboard layout or input method delivers for other scripts
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(field, &commit);
    }
  }
}

}  // namespace ludoria::testing
