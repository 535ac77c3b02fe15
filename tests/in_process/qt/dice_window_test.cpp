// The main window on Qt, through real key presses, clicks, boxes and pixels:
// what the class library's own interface cannot show.
#include <algorithm>
#include <map>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

#include "application.h"
#include "expected_layout.h"
#include "native.h"
#include "window_fixture.h"

using namespace ludoria;
using namespace ludoria::testing;

class DiceWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startsWithFocusInTheSidesField();
  void typedRollShowsItsTotal();
  void refusalBoxIsModalAndGivesTheFocusBack();
  void spaceKeyTogglesTheCheckBox();
  void tabSkipsTheHiddenBonusField();
  void fieldsHoldAtMostThreeCharacters_data();
  void fieldsHoldAtMostThreeCharacters();
  void aCharacterTypedInsideAFullFieldIsRefused_data();
  void aCharacterTypedInsideAFullFieldIsRefused();
  void enterDoesNotRoll();
  void ctrlRReseedsAndChangesNothingOnScreen();
  void menusCarryTheirMnemonicsAndShortcut();
  void layoutKeepsTheDesign();
  void everyRollIsAnnouncedAndTheFocusStays();
};

void DiceWindowTest::startsWithFocusInTheSidesField() {
  auto form = ShowMainWindow();
  const NativeForm n(*form);
  QCOMPARE(QApplication::focusWidget(), n.edNumberOfSides);
  QCOMPARE(form->ActiveControl(), form->edNumberOfSides);
}

void DiceWindowTest::typedRollShowsItsTotal() {
  auto form = ShowMainWindow(1);
  const NativeForm n(*form);
  BoxWatcher boxes;
  Type(n.edNumberOfSides, "6");
  Type(n.edNumberOfDice, "3");
  QTest::mouseClick(n.chkBonus, Qt::LeftButton);
  Type(n.edBonus, "5");
  QTest::mouseClick(n.btnRoll, Qt::LeftButton);
  QCOMPARE(n.lblTotal->text(), QString("18"));  // 5 + 5 + 3 + 5

  n.edNumberOfSides->clear();
  Type(n.edNumberOfSides, QString::fromUtf8("\xD9\xA6"));  // an Arabic-Indic six
  QTest::mouseClick(n.btnRoll, Qt::LeftButton);
  QCOMPARE(boxes.Seen().size(), 1);
  QCOMPARE(n.lblTotal->text(), QString("18"));
}

void DiceWindowTest::refusalBoxIsModalAndGivesTheFocusBack() {
  auto form = ShowMainWindow(1);
  const NativeForm n(*form);
  BoxWatcher boxes;
  QTest::mouseClick(n.btnRoll, Qt::LeftButton);

  QCOMPARE(boxes.Seen().size(), 1);
  const SeenBox& box = boxes.Seen().front();
  QCOMPARE(box.text, QString::fromStdString(Expected().refusal_text));
  QCOMPARE(box.caption, QString::fromStdString(Expected().refusal_caption));
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons, 1);
  QVERIFY(box.ok_button);
  QVERIFY(box.application_modal);
  QCOMPARE(box.owner, n.window);  // placed over the window, not in the middle of the screen
  QCOMPARE(n.lblTotal->text(), QString());
  QTRY_COMPARE(QApplication::activeWindow(), n.window);  // active again once dismissed
}

void DiceWindowTest::spaceKeyTogglesTheCheckBox() {
  auto form = ShowMainWindow();
  const NativeForm n(*form);
  n.chkBonus->setFocus();
  QTest::keyClick(n.chkBonus, Qt::Key_Space);
  QVERIFY(n.edBonus->isVisible());
  QCOMPARE(n.edBonus->text(), QString());
  QTest::keyClick(n.chkBonus, Qt::Key_Space);
  QVERIFY(n.edBonus->isHidden());
  QCOMPARE(n.edBonus->text(), QString("0"));
}

void DiceWindowTest::tabSkipsTheHiddenBonusField() {
  auto form = ShowMainWindow();
  const NativeForm n(*form);
  const auto walk = [] {
    QList<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order.append(QApplication::focusWidget());
    }
    return order;
  };
  QCOMPARE(walk(), (QList<QWidget*>{n.edNumberOfSides, n.edNumberOfDice, n.chkBonus, n.btnRoll,
                                     n.edNumberOfSides, n.edNumberOfDice}));
  QTest::mouseClick(n.chkBonus, Qt::LeftButton);
  n.edNumberOfSides->setFocus();
  QCOMPARE(walk(), (QList<QWidget*>{n.edNumberOfSides, n.edNumberOfDice, n.edBonus, n.chkBonus,
                                     n.btnRoll, n.edNumberOfSides}));
}

void DiceWindowTest::fieldsHoldAtMostThreeCharacters_data() {
  QTest::addColumn<QString>("field");
  QTest::newRow("sides") << "edNumberOfSides";
  QTest::newRow("dice") << "edNumberOfDice";
  QTest::newRow("bonus") << "edBonus";
}

namespace {
// The field named by the data row's object name, on FORM's window with the
// bonus field shown too.
QLineEdit* FieldOfTheRow(const TForm1& form) {
  QFETCH(QString, field);
  const NativeForm n(form);
  QTest::mouseClick(n.chkBonus, Qt::LeftButton);
  return n.window->findChild<QLineEdit*>(field);
}
}  // namespace

void DiceWindowTest::fieldsHoldAtMostThreeCharacters() {
  auto form = ShowMainWindow();
  auto* edit = FieldOfTheRow(*form);
  QVERIFY(edit);

  Type(edit, "12345");
  QCOMPARE(edit->text(), QString("123"));

  edit->clear();
  QApplication::clipboard()->setText("98765");
  edit->setFocus();
  QTest::keySequence(edit, QKeySequence::Paste);
  QCOMPARE(edit->text(), QString("987"));

  // Characters, not UTF-16 units: three emoji fit, and none is ever split.
  const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
  edit->clear();
  QApplication::clipboard()->setText(grin + grin + "x");
  QTest::keySequence(edit, QKeySequence::Paste);
  QCOMPARE(edit->text(), grin + grin + "x");
  edit->clear();
  QApplication::clipboard()->setText(grin + grin + grin + grin);
  QTest::keySequence(edit, QKeySequence::Paste);
  QCOMPARE(edit->text(), grin + grin + grin);
  Type(edit, "7");  // full: a fourth character is refused
  QCOMPARE(edit->text(), grin + grin + grin);
}

void DiceWindowTest::aCharacterTypedInsideAFullFieldIsRefused_data() { fieldsHoldAtMostThreeCharacters_data(); }

// Each edit is fitted against the text just before it: here a field filled
// without a cut, so that only the last edit, not an older text, says what a
// key inserted.
void DiceWindowTest::aCharacterTypedInsideAFullFieldIsRefused() {
  auto form = ShowMainWindow();
  auto* edit = FieldOfTheRow(*form);
  QVERIFY(edit);
  edit->setFocus();

  Type(edit, "123");
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_Right);
  Type(edit, "9");
  QCOMPARE(edit->text(), QString("123"));
  QCOMPARE(edit->cursorPosition(), 1);  // the refused key leaves the caret where it was
  QTest::keyClick(edit, Qt::Key_Backspace);
  Type(edit, "4");
  QCOMPARE(edit->text(), QString("423"));
}

void DiceWindowTest::enterDoesNotRoll() {
  auto form = ShowMainWindow();
  const NativeForm n(*form);
  BoxWatcher boxes;
  Type(n.edNumberOfSides, "6");
  Type(n.edNumberOfDice, "3");
  for (QWidget* field : {static_cast<QWidget*>(n.edNumberOfSides), static_cast<QWidget*>(n.edNumberOfDice)}) {
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
  }
  n.edNumberOfDice->clear();  // a roll would now be refused: no box may appear either
  QTest::keyClick(n.edNumberOfDice, Qt::Key_Return);  // delivered at once: a box would open here
  QCOMPARE(n.lblTotal->text(), QString());
  QVERIFY(boxes.Seen().isEmpty());
}

void DiceWindowTest::ctrlRReseedsAndChangesNothingOnScreen() {
  auto form = ShowMainWindow(1000);
  const NativeForm n(*form);
  Type(n.edNumberOfSides, "999");
  Type(n.edNumberOfDice, "1");
  QTest::mouseClick(n.btnRoll, Qt::LeftButton);
  const QString first = n.lblTotal->text();
  QTest::mouseClick(n.btnRoll, Qt::LeftButton);
  QVERIFY(n.lblTotal->text() != first);  // the sequence moved on

  const QImage before = n.window->grab().toImage();
  QTest::keyClick(n.window, Qt::Key_R, Qt::ControlModifier);
  QCOMPARE(n.window->grab().toImage(), before);
  QCOMPARE(n.edNumberOfSides->text(), QString("999"));

  QTest::mouseClick(n.btnRoll, Qt::LeftButton);
  QCOMPARE(n.lblTotal->text(), first);  // the same second: the same sequence again
}

void DiceWindowTest::menusCarryTheirMnemonicsAndShortcut() {
  auto form = ShowMainWindow();
  const NativeForm n(*form);
  // Each item in its place in its menu, with its mnemonic and shortcut.
  std::map<std::string, int> placed;  // items placed so far in each menu, the bar as ""
  for (const ExpectedMenuItem& expected : Expected().menu) {
    const QList<QAction*> siblings = expected.parent
                                         ? qt::Submenu(form->Find<TMenuItem>(*expected.parent))->actions()
                                         : n.MainMenu1->actions();
    const int position = placed[expected.parent.value_or("")]++;
    QVERIFY(position < siblings.size());
    QAction* action = siblings[position];
    QCOMPARE(action, qt::Action(form->Find<TMenuItem>(expected.name)));
    QCOMPARE(action->text(), QString::fromStdString(expected.caption));
    QCOMPARE(action->shortcut(), QKeySequence(QString::fromStdString(expected.shortcut.value_or(""))));
  }
  QCOMPARE(n.MainMenu1->actions().size(), placed[""]);
}

void DiceWindowTest::layoutKeepsTheDesign() {
  auto form = ShowMainWindow();
  const NativeForm n(*form);
  // The offscreen platform draws a frame, so the outer bounds hold only if
  // the frame was taken off the size.
  QVERIFY(n.window->frameGeometry() != n.window->geometry());
  const TRect& outer = Expected().bounds;
  QCOMPARE(n.window->frameGeometry(), QRect(outer.Left, outer.Top, outer.Width, outer.Height));
  QCOMPARE(form->BoundsRect(), outer);
  for (QWidget* caption : std::initializer_list<QWidget*>{n.Label1, n.Label2, n.Label3, n.chkBonus}) {
    // a caption is never clipped
    QVERIFY(caption->width() >= caption->sizeHint().width());
    QVERIFY(caption->height() >= caption->sizeHint().height());
  }
  QCOMPARE(n.Label3->font().pointSize(), 18);
  QCOMPARE(n.window->font().pointSize(), 8);
  QCOMPARE(n.lblTotal->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // The Total is a filled box in the text-field colour, not the window's.
  const QImage total = n.lblTotal->grab().toImage();
  QCOMPARE(total.pixelColor(2, 2), n.lblTotal->palette().color(QPalette::Base));
  QVERIFY(total.pixelColor(2, 2) != n.window->palette().color(QPalette::Window));

  n.window->resize(600, 500);  // controls keep their places when the window is resized
  QCOMPARE(n.btnRoll->geometry(), QRect(89, 250, 75, 25));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Qt's announcement events, as they reach the accessibility bridge.
struct Announcement {
  QObject* object;
  QString message;
};
QList<Announcement> announcements;
void RecordAnnouncement(QAccessibleEvent* event) {
  if (event->type() == QAccessible::Announcement) {
    announcements.append({event->object(), static_cast<QAccessibleAnnouncementEvent*>(event)->message()});
  }
}
#endif

// What a screen reader is told after each caption set of the Total. Before
// Qt 6.8: a notification, shown afresh, named with the total and described
// as the Total. From 6.8: an announcement of the total by the Total itself,
// with the notification never shown, so that nothing is heard twice.
void DiceWindowTest::everyRollIsAnnouncedAndTheFocusStays() {
  auto form = ShowMainWindow(1);
  const NativeForm n(*form);
  QList<QWidget*> notifications;
  for (QWidget* widget : n.window->findChildren<QWidget*>()) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible && accessible->role() == QAccessible::Notification) notifications.append(widget);
  }
  QCOMPARE(notifications.size(), 1);
  QWidget* announcer = notifications.front();
  QVERIFY(!announcer->isVisible());  // nothing to say before the first roll
  QCOMPARE(announcer->size(), QSize(0, 0));

  struct ShowCounter : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      shows += event->type() == QEvent::Show;
      return false;
    }
  } counter;
  announcer->installEventFilter(&counter);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  announcements.clear();
  QAccessible::installUpdateHandler(RecordAnnouncement);
#endif
  Type(n.edNumberOfSides, "1");
  Type(n.edNumberOfDice, "1");
  n.btnRoll->setFocus();
  QTest::keyClick(n.btnRoll, Qt::Key_Space);
  QTest::keyClick(n.btnRoll, Qt::Key_Space);  // the same total again
  QCOMPARE(n.lblTotal->text(), QString("1"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessible::installUpdateHandler(nullptr);
  QCOMPARE(announcements.size(), 2);
  for (const Announcement& announcement : announcements) {
    QCOMPARE(announcement.object, n.lblTotal);
    QCOMPARE(announcement.message, QString("1"));
  }
  QCOMPARE(counter.shows, 0);
#else
  QCOMPARE(counter.shows, 2);
  QVERIFY(announcer->isVisible());
  QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name), QString("1"));
  QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Description), QString("Total"));
#endif
  QCOMPARE(QApplication::focusWidget(), n.btnRoll);
  // The Total itself stays a label named with its number.
  QAccessibleInterface* total = QAccessible::queryAccessibleInterface(n.lblTotal);
  QCOMPARE(total->role(), QAccessible::StaticText);
  QCOMPARE(total->text(QAccessible::Name), QString("1"));
  QCOMPARE(total->text(QAccessible::Description), QString("Total"));
}

int main(int argc, char** argv) {
  TApplication application;  // the program's own application object
  application.Initialize();
  DiceWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dice_window_test.moc"
