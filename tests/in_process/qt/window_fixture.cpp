/*
 * Connects the tests to real Qt widgets and real input. A test shows the form, wraps it in a
 * NativeForm to reach the widgets behind its controls, then drives them with Type and mouse
 * clicks. A BoxWatcher has to exist before the click that opens a box, because that click returns
 * only once the box is dismissed.
 */
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "native.h"

namespace ludoria::testing {

NativeForm::NativeForm(const TForm1& form)
    : window(qt::Window(&form)),
      edNumberOfSides(qt::Native<QLineEdit>(form.edNumberOfSides)),
      edNumberOfDice(qt::Native<QLineEdit>(form.edNumberOfDice)),
      edBonus(qt::Native<QLineEdit>(form.edBonus)),
      chkBonus(qt::Native<QCheckBox>(form.chkBonus)),
      Label1(qt::Native<QLabel>(form.Label1)),
      Label2(qt::Native<QLabel>(form.Label2)),
      btnRoll(qt::Native<QPushButton>(form.btnRoll)),
      lblTotal(qt::Native<QLabel>(form.lblTotal)),
      Label3(qt::Native<QLabel>(form.Label3)),
      MainMenu1(qt::Bar(form.MainMenu1)),
      mnuFile(qt::Submenu(form.mnuFile)),
      mnuExit(qt::Action(form.mnuExit)),
      mnuOptions(qt::Submenu(form.mnuOptions)),
      mnuRoll(qt::Action(form.mnuRoll)),
      mnuReSeed(qt::Action(form.mnuReSeed)) {}

BoxWatcher::BoxWatcher() {
  // The modal box runs its own event loop, which still delivers this timer, so Poll runs while the
  // test is blocked inside its click.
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
  seen.owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
  // Recorded before the click below, which closes the box and lets the blocked test go on.
  seen_.append(seen);
  box->button(QMessageBox::Ok)->click();
}

std::unique_ptr<TForm1> ShowMainWindow(std::uint32_t clock_seconds) {
  auto form = CreateMainWindow(clock_seconds);
  QMainWindow* window = qt::Window(form.get());
  window->show();
  window->activateWindow();
  // Without an active window QApplication::focusWidget() is null, so the focus checks would mean
  // nothing; stop the whole run instead.
  if (!QTest::qWaitForWindowActive(window)) qFatal("the main window did not become active");
  return form;
}

void Type(QWidget* field, const QString& text) {
  for (const QChar c : text) {
    // "6" goes as a key click; U+0666 is above 0x7F and is committed as input method text.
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
