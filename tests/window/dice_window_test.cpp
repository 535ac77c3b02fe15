// The main window through its real controls and handlers.
#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>

#include "application.h"
#include "random_source.h"
#include "window_fixture.h"

using namespace ludoria;
using namespace ludoria::testing;

// Drives the dice form by clicks, keystrokes and menu triggers, then reads back its labels, fields
// and message boxes. Qt Test runs the private slots in turn, calling a slot whose name ends in
// _data first to supply rows for its partner, which fetches them by column name. Test bodies build
// their own form with ShowMainWindow, so field text never carries over, while the pinned clock,
// the random source and the application object are shared. Where a roll may be refused, a
// BoxWatcher has to exist before the click, because the modal box holds up the test until
// something presses OK.
class DiceWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startsEmptyWithFocusInTheSidesField();
  void rollsThroughTheRealHandlers_data();
  void rollsThroughTheRealHandlers();
  void refusalShowsTheFixedBoxAndKeepsTheTotal();
  void optionsRollBehavesAsTheButton();
  void checkBoxCyclesTheBonusField();
  void spaceKeyTogglesTheCheckBox();
  void tabSkipsTheHiddenBonusField();
  void fieldsHoldAtMostThreeCharacters_data();
  void fieldsHoldAtMostThreeCharacters();
  void enterDoesNotRoll();
  void ctrlRReseedsAndChangesNothingOnScreen();
  void menusCarryTheirMnemonicsAndShortcut();
  void layoutKeepsTheDesign();
};

void DiceWindowTest::startsEmptyWithFocusInTheSidesField() {
  auto form = ShowMainWindow();
  QCOMPARE(form->windowTitle(), QString("Ludoria v 1.0"));
  QCOMPARE(form->edNumberOfSides->text(), QString());
  QCOMPARE(form->edNumberOfDice->text(), QString());
  QCOMPARE(form->edBonus->text(), QString("0"));
  QVERIFY(form->edBonus->isHidden());
  QVERIFY(!form->chkBonus->isChecked());
  QCOMPARE(form->lblTotal->text(), QString());
  QCOMPARE(QApplication::focusWidget(), form->edNumberOfSides);
}

// Expected totals follow from the pinned draws: 346, 130 and 10982 leave 4, 4 and 2 when divided
// by 6, and one more for each gives 5 + 5 + 3 = 13. Changing the pinned second or the generator
// changes every row that depends on a draw.
void DiceWindowTest::rollsThroughTheRealHandlers_data() {
  QTest::addColumn<QString>("sides");
  QTest::addColumn<QString>("dice");
  QTest::addColumn<bool>("bonus_shown");
  QTest::addColumn<QString>("bonus");
  QTest::addColumn<QString>("total");  // empty: refused
  // The clock is pinned at 1: the draws are 346, 130, 10982, ...
  QTest::newRow("3d6") << "6" << "3" << false << "" << "13";
  QTest::newRow("3d6+5") << "6" << "3" << true << "5" << "18";
  QTest::newRow("bonus shown empty") << "6" << "3" << true << "" << "";
  QTest::newRow("both empty") << "" << "" << false << "" << "";
  // Hex $A is 10, and 346 leaves 6 when divided by 10, so the die shows 7.
  QTest::newRow("ten sides in hex") << "$A" << "1" << false << "" << "7";
  // In C++ the remainder takes the sign of the dividend, so 346 % -6 is still 4 and the total
  // matches plain 3d6.
  QTest::newRow("negative sides") << "-6" << "3" << false << "" << "13";
  // A count of zero still takes the first draw: 4 + 1 = 5.
  QTest::newRow("no dice rolls one") << "6" << "0" << false << "" << "5";
  QTest::newRow("zero sides") << "0" << "3" << false << "" << "";
  // One-sided dice always show 1, so this row and the next test the bonus arithmetic independently
  // of the draws: 10 - 5 = 5, then 1 - 99 = -98.
  QTest::newRow("ones less five") << "1" << "10" << true << "-5" << "5";
  QTest::newRow("one less 99") << "1" << "1" << true << "-99" << "-98";
  // Three nines in each field is the most they can hold; the total must lie between 999 + 999 =
  // 1998 and 999 * 999 + 999 = 999000.
  QTest::newRow("largest") << "999" << "999" << true << "999" << "489789";
  QTest::newRow("leading space") << " 6" << "1" << false << "" << "5";
  QTest::newRow("decimal point") << "1.5" << "1" << false << "" << "";
  QTest::newRow("lone x") << "x" << "1" << false << "" << "";
  QTest::newRow("not ascii") << "٦" << "1" << false << "" << "";
}

void DiceWindowTest::rollsThroughTheRealHandlers() {
  QFETCH(QString, sides);
  QFETCH(QString, dice);
  QFETCH(bool, bonus_shown);
  QFETCH(QString, bonus);
  QFETCH(QString, total);
  auto form = ShowMainWindow(1);
  BoxWatcher boxes;

  Type(form->edNumberOfSides, sides);
  Type(form->edNumberOfDice, dice);
  if (bonus_shown) {
    QTest::mouseClick(form->chkBonus, Qt::LeftButton);
    Type(form->edBonus, bonus);
  }
  QTest::mouseClick(form->btnRoll, Qt::LeftButton);

  // An empty expected total works for refusals because a new form's label is blank and a refused
  // roll leaves it so.
  QCOMPARE(form->lblTotal->text(), total);
  QCOMPARE(boxes.Seen().size(), total.isEmpty() ? 1 : 0);
}

void DiceWindowTest::refusalShowsTheFixedBoxAndKeepsTheTotal() {
  auto form = ShowMainWindow(1);
  BoxWatcher boxes;
  Type(form->edNumberOfSides, "6");
  Type(form->edNumberOfDice, "3");
  QTest::mouseClick(form->btnRoll, Qt::LeftButton);
  QCOMPARE(form->lblTotal->text(), QString("13"));

  // A blank count forces the refusal after a good roll, so the 13 on the label can only be left
  // over from before.
  form->edNumberOfDice->clear();
  QTest::mouseClick(form->btnRoll, Qt::LeftButton);

  QCOMPARE(boxes.Seen().size(), 1);
  const SeenBox& box = boxes.Seen().front();
  QCOMPARE(box.text, QString("Enter Whole Numbers Only Please..."));
  QCOMPARE(box.caption, QString("Invalid Data Entered"));
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QCOMPARE(box.buttons, 1);
  QVERIFY(box.ok_button);
  QVERIFY(box.application_modal);
  QCOMPARE(form->lblTotal->text(), QString("13"));
  QTRY_COMPARE(QApplication::activeWindow(), form.get());  // active again once dismissed
}

void DiceWindowTest::optionsRollBehavesAsTheButton() {
  QString by_button, by_menu;
  // Both passes start a new form at second 77 and go through the same refusal first, so the button
  // and the menu item draw from the same point of the sequence.
  for (QString* total : {&by_button, &by_menu}) {
    auto form = ShowMainWindow(77);
    BoxWatcher boxes;
    form->mnuRoll->trigger();  // empty fields: the same refusal
    QCOMPARE(boxes.Seen().size(), 1);
    QCOMPARE(boxes.Seen().front().text, QString("Enter Whole Numbers Only Please..."));
    Type(form->edNumberOfSides, "20");
    Type(form->edNumberOfDice, "4");
    if (total == &by_button) {
      QTest::mouseClick(form->btnRoll, Qt::LeftButton);
    } else {
      form->mnuRoll->trigger();
    }
    *total = form->lblTotal->text();
  }
  // Without this, two blank labels would compare equal and the test would pass with no roll made.
  QVERIFY(!by_button.isEmpty());
  QCOMPARE(by_menu, by_button);
}

void DiceWindowTest::checkBoxCyclesTheBonusField() {
  auto form = ShowMainWindow();
  QTest::mouseClick(form->chkBonus, Qt::LeftButton);
  QVERIFY(form->chkBonus->isChecked());
  QVERIFY(form->edBonus->isVisible());
  QCOMPARE(form->edBonus->text(), QString());

  // The 7 must be lost on hiding: the field goes back to "0" while hidden and comes up blank, not
  // as 7 or 0, when shown again.
  Type(form->edBonus, "7");
  QTest::mouseClick(form->chkBonus, Qt::LeftButton);
  QVERIFY(form->edBonus->isHidden());
  QCOMPARE(form->edBonus->text(), QString("0"));

  QTest::mouseClick(form->chkBonus, Qt::LeftButton);
  QVERIFY(form->edBonus->isVisible());
  QCOMPARE(form->edBonus->text(), QString());
}

void DiceWindowTest::spaceKeyTogglesTheCheckBox() {
  auto form = ShowMainWindow();
  form->chkBonus->setFocus();
  QTest::keyClick(form->chkBonus, Qt::Key_Space);
  QVERIFY(form->edBonus->isVisible());
  QCOMPARE(form->edBonus->text(), QString());
  QTest::keyClick(form->chkBonus, Qt::Key_Space);
  QVERIFY(form->edBonus->isHidden());
  QCOMPARE(form->edBonus->text(), QString("0"));
}

void DiceWindowTest::tabSkipsTheHiddenBonusField() {
  auto form = ShowMainWindow();
  // Records the focused widget, then the one reached by each of five Tabs, giving six entries.
  // With four stops the walk wraps after the fourth entry and ends on the dice field; with five it
  // ends back on the sides field.
  const auto walk = [&form] {
    QList<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order.append(QApplication::focusWidget());
    }
    return order;
  };
  QCOMPARE(walk(), (QList<QWidget*>{form->edNumberOfSides, form->edNumberOfDice, form->chkBonus,
                                     form->btnRoll, form->edNumberOfSides, form->edNumberOfDice}));
  QTest::mouseClick(form->chkBonus, Qt::LeftButton);
  // The walk starts from whatever holds the focus, so it is put back after the click on the check
  // box.
  form->edNumberOfSides->setFocus();
  QCOMPARE(walk(), (QList<QWidget*>{form->edNumberOfSides, form->edNumberOfDice, form->edBonus,
                                     form->chkBonus, form->btnRoll, form->edNumberOfSides}));
}

void DiceWindowTest::fieldsHoldAtMostThreeCharacters_data() {
  QTest::addColumn<QString>("field");
  QTest::newRow("sides") << "edNumberOfSides";
  QTest::newRow("dice") << "edNumberOfDice";
  QTest::newRow("bonus") << "edBonus";
}

void DiceWindowTest::fieldsHoldAtMostThreeCharacters() {
  QFETCH(QString, field);
  auto form = ShowMainWindow();
  // Needed for the bonus row, since a hidden field cannot take the focus that the paste below
  // relies on.
  QTest::mouseClick(form->chkBonus, Qt::LeftButton);
  // Looks the field up by its Qt object name, so the row strings must match those names exactly; a
  // mismatch gives null and stops the test at the check below.
  auto* edit = form->findChild<QLineEdit*>(field);
  QVERIFY(edit);

  Type(edit, "12345");
  QCOMPARE(edit->text(), QString("123"));

  // A full field would accept nothing from the paste and still read "123", so it is emptied first.
  edit->clear();
  QApplication::clipboard()->setText("98765");
  edit->setFocus();
  QTest::keySequence(edit, QKeySequence::Paste);
  QCOMPARE(edit->text(), QString("987"));
}

// Covers both signs of an unwanted roll: with valid fields it would fill the total, and with the
// dice field blank it would open a box. Return is the main key, Enter the one on the keypad.
void DiceWindowTest::enterDoesNotRoll() {
  auto form = ShowMainWindow();
  BoxWatcher boxes;
  Type(form->edNumberOfSides, "6");
  Type(form->edNumberOfDice, "3");
  for (QWidget* field : {static_cast<QWidget*>(form->edNumberOfSides), static_cast<QWidget*>(form->edNumberOfDice)}) {
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
  }
  form->edNumberOfDice->clear();  // a roll would now be refused: no box may appear either
  QTest::keyClick(form->edNumberOfDice, Qt::Key_Return);  // delivered at once: a box would open here
  QCOMPARE(form->lblTotal->text(), QString());
  QVERIFY(boxes.Seen().isEmpty());
}

void DiceWindowTest::ctrlRReseedsAndChangesNothingOnScreen() {
  auto form = ShowMainWindow(1000);
  Type(form->edNumberOfSides, "999");
  Type(form->edNumberOfDice, "1");
  QTest::mouseClick(form->btnRoll, Qt::LeftButton);
  const QString first = form->lblTotal->text();
  QTest::mouseClick(form->btnRoll, Qt::LeftButton);
  QVERIFY(form->lblTotal->text() != first);  // the sequence moved on

  // Taken after the second roll, so the picture holds that total; reseeding must not clear or
  // redraw it differently.
  const QImage before = form->grab().toImage();
  // Sent to the form rather than a field: the shortcut fires only while its window is active,
  // which ShowMainWindow has waited for.
  QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
  QCOMPARE(form->grab().toImage(), before);
  QCOMPARE(form->edNumberOfSides->text(), QString("999"));

  QTest::mouseClick(form->btnRoll, Qt::LeftButton);
  QCOMPARE(form->lblTotal->text(), first);  // the same second: the same sequence again
}

void DiceWindowTest::menusCarryTheirMnemonicsAndShortcut() {
  auto form = ShowMainWindow();
  const auto menus = form->MainMenu1->actions();
  QCOMPARE(menus.size(), 2);
  QCOMPARE(menus[0]->text(), QString("&File"));
  QCOMPARE(menus[1]->text(), QString("&Options"));
  // Comparing whole lists also pins the order and rules out extra entries or separators.
  QCOMPARE(form->mnuFile->actions(), QList<QAction*>{form->mnuExit});
  QCOMPARE(form->mnuOptions->actions(), (QList<QAction*>{form->mnuRoll, form->mnuReSeed}));
  QCOMPARE(form->mnuExit->text(), QString("E&xit"));
  QCOMPARE(form->mnuRoll->text(), QString("&Roll"));
  QCOMPARE(form->mnuReSeed->text(), QString("Re&Seed"));
  QCOMPARE(form->mnuReSeed->shortcut(), QKeySequence("Ctrl+R"));
  QVERIFY(form->mnuRoll->shortcut().isEmpty());
  QVERIFY(form->mnuExit->shortcut().isEmpty());
}

void DiceWindowTest::layoutKeepsTheDesign() {
  auto form = ShowMainWindow();
  QCOMPARE(form->frameGeometry().topLeft(), QPoint(236, 119));
  QCOMPARE(form->frameGeometry().size(), QSize(242, 336));
  struct Placed {
    QWidget* control;
    QRect design;
    // True where the size must equal the design; false for captions, which may grow with the font
    // but not shrink. If Label1, designed 81 wide, needed 90 for its text, 90 would be the
    // minimum.
    bool fixed;
  };
  const Placed controls[] = {
      {form->Label1, {12, 22, 81, 13}, false},
      {form->Label2, {12, 78, 77, 13}, false},
      {form->lblTotal, {84, 211, 85, 22}, true},
      {form->Label3, {99, 171, 55, 29}, false},
      {form->edNumberOfSides, {176, 21, 41, 21}, true},
      {form->edNumberOfDice, {176, 69, 41, 21}, true},
      {form->edBonus, {176, 125, 41, 21}, true},
      {form->chkBonus, {12, 126, 97, 17}, false},
      {form->btnRoll, {89, 250, 75, 25}, true},
  };
  for (const auto& c : controls) {
    const QRect at = c.control->geometry();
    QCOMPARE(at.topLeft(), c.design.topLeft());
    if (c.fixed) {
      QCOMPARE(at.size(), c.design.size());
    } else {  // a caption is never clipped
      QVERIFY(at.width() >= std::max(c.design.width(), c.control->sizeHint().width()));
      QVERIFY(at.height() >= std::max(c.design.height(), c.control->sizeHint().height()));
    }
  }
  QCOMPARE(form->Label3->font().pointSize(), 18);
  QCOMPARE(form->font().pointSize(), 8);
  // The mask drops the vertical flags, leaving only the horizontal alignment to compare.
  QCOMPARE(form->lblTotal->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // The Total is a filled box in the text-field colour, not the window's.
  const QImage total = form->lblTotal->grab().toImage();
  // No roll has been made, so the label has no text and a pixel just inside its corner shows the
  // background.
  QCOMPARE(total.pixelColor(2, 2), form->lblTotal->palette().color(QPalette::Base));
  QVERIFY(total.pixelColor(2, 2) != form->palette().color(QPalette::Window));

  form->resize(600, 500);  // controls keep their places when the window is resized
  QCOMPARE(form->btnRoll->geometry(), QRect(89, 250, 75, 25));
}

// The application object must exist before any widget is built. The result of qExec becomes the
// exit status, zero when all tests pass.
int main(int argc, char** argv) {
  TApplication application;  // the program's own application object
  application.Initialize();
  DiceWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dice_window_test.moc"
