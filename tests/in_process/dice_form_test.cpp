// The main window through the class library's own interface: the same source
// runs on every back end.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "application.h"
#include "exceptions.h"
#include "expected_layout.h"
#include "form_fixture.h"

namespace ludoria::testing {
namespace {

// Builds a fresh window and touches nothing, so each value here is the start state that the other
// tests move away from. The bonus field starts hidden with "0" in it, the same state that
// unticking the check box restores.
TEST(DiceForm, StartsAsDesigned) {
  const auto form = CreateMainWindow();
  EXPECT_EQ(form->Caption(), Expected().caption);
  EXPECT_EQ(form->edNumberOfSides->Text(), "");
  EXPECT_EQ(form->edNumberOfDice->Text(), "");
  EXPECT_EQ(form->edBonus->Text(), "0");
  EXPECT_FALSE(form->edBonus->Visible());
  EXPECT_FALSE(form->chkBonus->Checked());
  EXPECT_EQ(form->lblTotal->Caption(), "");
  EXPECT_EQ(form->Label1->Caption(), "Number of Sides:");
  EXPECT_EQ(form->Label2->Caption(), "Number of Dice:");
  EXPECT_EQ(form->Label3->Caption(), "Total");
  EXPECT_EQ(form->chkBonus->Caption(), "Hit Dice Bonus");
  EXPECT_EQ(form->btnRoll->Caption(), "Roll");
}

TEST(DiceForm, MenusCarryTheirCaptionsAndShortcut) {
  const auto form = CreateMainWindow();
  ASSERT_EQ(form->Menu(), form->MainMenu1);
  // Compares pointers in order, so this fixes both which menus are on the bar and their sequence.
  EXPECT_EQ(form->MainMenu1->Items, (std::vector<TMenuItem*>{form->mnuFile, form->mnuOptions}));
  for (const ExpectedMenuItem& expected : Expected().menu) {
    SCOPED_TRACE(expected.name);
    const TMenuItem* item = form->Find<TMenuItem>(expected.name);
    EXPECT_EQ(item->Caption(), expected.caption);
    EXPECT_EQ(ShortCutToText(item->ShortCut()), expected.shortcut.value_or(""));
    // A row without a parent belongs on the bar itself; otherwise the parent is looked up by its
    // name. The check below is for membership only, not for position.
    const auto& siblings = expected.parent ? form->Find<TMenuItem>(*expected.parent)->Items : form->MainMenu1->Items;
    EXPECT_NE(std::find(siblings.begin(), siblings.end(), item), siblings.end()) << "in its parent's menu";
  }
  // 16466 is 16384 + 82: 82 is the code of 'R' and the bit above it stands for Ctrl.
  EXPECT_EQ(form->mnuReSeed->ShortCut(), 16466);  // stored as the design codes Ctrl+R
}

TEST(DiceForm, ShortCutsAreDecodedAndWrittenAsMenusShowThem) {
  EXPECT_EQ(DecodeShortCut(16466), (TShortCutKeys{'R', false, true, false}));
  EXPECT_EQ(DecodeShortCut(0), TShortCutKeys{});
  EXPECT_EQ(ShortCutToText(16466), "Ctrl+R");
  // The modifiers are bits joined by |, so their order in the expression has no effect; the text
  // puts Shift before Alt.
  EXPECT_EQ(ShortCutToText(scShift | scAlt | 'X'), "Shift+Alt+X");
  EXPECT_EQ(ShortCutToText(scCtrl | '5'), "Ctrl+5");
  EXPECT_EQ(ShortCutToText(0), "");
}

// Click() takes the toolkit's own route to the handler, and a handler's
// exception stops there: the exception box shows it and Click() returns.
TEST(DiceForm, ClickReachesTheHandlerAndAnEscapingExceptionIsShown) {
  // The title must be set before the clicks, because the exception box is expected to carry it as
  // its caption.
  Application->SetTitle(Expected().title);
  const auto form = CreateMainWindow();
  struct Clickable {
    const char* name;
    // Points at the control's own handler slot, so that the loop can replace the designed handler
    // with one that throws.
    TNotifyEvent* on_click;
    std::function<void()> click;
    TObject* sender;
  };
  const Clickable clickables[] = {
      {"btnRoll", &form->btnRoll->OnClick, [&] { form->btnRoll->Click(); }, form->btnRoll},
      {"chkBonus", &form->chkBonus->OnClick, [&] { form->chkBonus->Click(); }, form->chkBonus},
      {"mnuRoll", &form->mnuRoll->OnClick, [&] { form->mnuRoll->Click(); }, form->mnuRoll},
      {"mnuReSeed", &form->mnuReSeed->OnClick, [&] { form->mnuReSeed->Click(); }, form->mnuReSeed},
      {"mnuExit", &form->mnuExit->OnClick, [&] { form->mnuExit->Click(); }, form->mnuExit},
  };
  for (const Clickable& c : clickables) {
    SCOPED_TRACE(c.name);
    // A new recorder for each control keeps the count below to the one box of this click.
    BoxRecorder boxes;
    TObject* sender = nullptr;
    *c.on_click = [&sender, &c](TObject* s) {
      // The sender is noted before the throw, as nothing after the throw would run.
      sender = s;
      throw Exception(std::string(c.name) + " failed");
    };
    EXPECT_NO_THROW(c.click());
    EXPECT_EQ(sender, c.sender);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    // The message ends in a letter, so the box adds a full stop: "btnRoll failed" is shown as
    // "btnRoll failed."
    EXPECT_EQ(boxes.Seen()[0].text, std::string(c.name) + " failed.");
    EXPECT_EQ(boxes.Seen()[0].caption, Expected().title);
    EXPECT_EQ(boxes.Seen()[0].icon, TMessageBoxIcon::Stop);
  }
  // The designed handler was replaced above, so the tick can only come from the control itself.
  EXPECT_TRUE(form->chkBonus->Checked()) << "the check box toggled before its handler ran";
}

// Set by code too, a field holds at most three characters, and a character
// beyond the first UTF-16 unit (an emoji) is one character, never split.
TEST(DiceForm, SetTextKeepsThreeWholeCharacters) {
  const auto form = CreateMainWindow();
  // One character, but four bytes in UTF-8 and two units in UTF-16. Two of them and an "x" are
  // five units yet three characters, so the text is kept whole.
  const std::string grin = "\xF0\x9F\x98\x80";
  const struct {
    std::string text, kept;
  } cases[] = {{"12345", "123"}, {grin + grin + "x", grin + grin + "x"}, {grin + grin + grin + grin, grin + grin + grin}};
  for (const auto& c : cases) {
    form->edNumberOfSides->SetText(c.text);
    EXPECT_EQ(form->edNumberOfSides->Text(), c.kept);
  }
}

// One roll: what is typed and what the Total must then show. A null bonus differs from an empty
// one: null leaves the check box alone, while "" ticks it and leaves the field blank, which is
// refused.
struct RollRow {
  const char* sides;
  const char* dice;
  const char* bonus;  // nullptr: the bonus field stays hidden
  const char* total;  // nullptr: refused
};

// The clock is pinned at 1: the draws are 346, 130, 10982, ...
const RollRow kRolls[] = {
    {"6", "3", nullptr, "13"},
    {"6", "3", "5", "18"},
    {"6", "3", "", nullptr},  // the bonus shown and left empty
    {"", "", nullptr, nullptr},
    {"$A", "1", nullptr, "7"},
    {"-6", "3", nullptr, "13"},
    {"6", "0", nullptr, "5"},
    {"0", "3", nullptr, nullptr},
    {"1", "10", "-5", "5"},
    {"1", "1", "-99", "-98"},
    {"999", "999", "999", "489789"},
    {" 6", "1", nullptr, "5"},
    {"6 ", "1", nullptr, nullptr},
    {"1.5", "1", nullptr, nullptr},
    {"x", "1", nullptr, nullptr},
    {"\xD9\xA6", "1", nullptr, nullptr},  // an Arabic-Indic six
};

// The totals agree with taking each draw's remainder by the number of sides and adding one. With
// six sides 346, 130 and 10982 leave 4, 4 and 2, so the dice are 5 + 5 + 3 = 13. "$A" is read as
// ten, and 346 then gives 7. Zero dice still gives 5, the value of the first die alone.
TEST(DiceForm, RollsThroughTheRealHandlers) {
  for (const RollRow& row : kRolls) {
    SCOPED_TRACE(std::string("sides '") + row.sides + "' dice '" + row.dice + "'");
    // Each row needs its own window: building it seeds the generator again, so every row starts at
    // the first draw.
    const auto form = CreateMainWindow(1);
    BoxRecorder boxes;
    form->edNumberOfSides->SetText(row.sides);
    form->edNumberOfDice->SetText(row.dice);
    if (row.bonus) {
      // The click must come before the text, because ticking the box empties the bonus field and
      // would wipe a value set earlier.
      form->chkBonus->Click();
      form->edBonus->SetText(row.bonus);
    }
    form->btnRoll->Click();
    // A refused roll leaves the label as it was, which in a new window is empty.
    EXPECT_EQ(form->lblTotal->Caption(), row.total ? row.total : "");
    EXPECT_EQ(boxes.Seen().size(), row.total ? 0u : 1u);
  }
}

TEST(DiceForm, RefusalShowsTheFixedBoxAndKeepsTheTotal) {
  const auto form = CreateMainWindow(1);
  BoxRecorder boxes;
  form->edNumberOfSides->SetText("6");
  form->edNumberOfDice->SetText("3");
  form->btnRoll->Click();
  // A total must be on show first, or keeping it through the refusal would prove nothing.
  ASSERT_EQ(form->lblTotal->Caption(), "13");

  form->edNumberOfDice->SetText("");
  form->btnRoll->Click();

  // The recorder has been alive since before the good roll, so a count of one also shows that the
  // good roll opened no box.
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, Expected().refusal_text);
  EXPECT_EQ(boxes.Seen()[0].caption, Expected().refusal_caption);
  EXPECT_EQ(boxes.Seen()[0].icon, TMessageBoxIcon::None);  // OK only, no icon
  EXPECT_EQ(form->lblTotal->Caption(), "13");
}

// Runs the same steps in two windows seeded alike, the last roll once by button and once by menu.
// Both passes begin with the same refused roll, so equal totals mean that both routes led to the
// same draws.
TEST(DiceForm, OptionsRollBehavesAsTheButton) {
  std::string totals[2];
  for (int by_menu = 0; by_menu < 2; ++by_menu) {
    const auto form = CreateMainWindow(77);
    BoxRecorder boxes;
    form->mnuRoll->Click();  // empty fields: the same refusal
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, Expected().refusal_text);
    form->edNumberOfSides->SetText("20");
    form->edNumberOfDice->SetText("4");
    if (by_menu) {
      form->mnuRoll->Click();
    } else {
      form->btnRoll->Click();
    }
    totals[by_menu] = form->lblTotal->Caption();
  }
  // Two empty totals would also be equal, so the first must be shown to hold something.
  EXPECT_NE(totals[0], "");
  EXPECT_EQ(totals[1], totals[0]);
}

// Ticking shows the field empty and unticking hides it and puts "0" back. The "7" typed in between
// is not remembered when the box is ticked again.
TEST(DiceForm, CheckBoxCyclesTheBonusField) {
  const auto form = CreateMainWindow();
  form->chkBonus->Click();
  EXPECT_TRUE(form->chkBonus->Checked());
  EXPECT_TRUE(form->edBonus->Visible());
  EXPECT_EQ(form->edBonus->Text(), "");

  form->edBonus->SetText("7");
  form->chkBonus->Click();
  EXPECT_FALSE(form->chkBonus->Checked());
  EXPECT_FALSE(form->edBonus->Visible());
  EXPECT_EQ(form->edBonus->Text(), "0");

  form->chkBonus->Click();
  EXPECT_TRUE(form->edBonus->Visible());
  EXPECT_EQ(form->edBonus->Text(), "");
}

// The clock stays pinned at 1000, so seeding again gives the seed the window started with. One die
// of 999 sides makes the total the die itself and a chance repeat unlikely.
TEST(DiceForm, ReSeedRestartsTheSequenceWithinTheSameSecond) {
  const auto form = CreateMainWindow(1000);
  form->edNumberOfSides->SetText("999");
  form->edNumberOfDice->SetText("1");
  form->btnRoll->Click();
  const std::string first = form->lblTotal->Caption();
  form->btnRoll->Click();
  ASSERT_NE(form->lblTotal->Caption(), first);  // the sequence moved on

  // Holds the second roll's total, since the label must still show it after the re-seed and only
  // change with the next roll.
  const std::string shown = form->lblTotal->Caption();
  form->mnuReSeed->Click();
  EXPECT_EQ(form->lblTotal->Caption(), shown);  // nothing visible changes
  form->btnRoll->Click();
  EXPECT_EQ(form->lblTotal->Caption(), first);
}

TEST(DiceForm, ControlsSitWhereTheDesignPutsThem) {
  const auto form = CreateMainWindow();
  EXPECT_EQ(form->Caption(), Expected().caption);
  // Controls whose size is fixed sit exactly; captions may grow, but start at their place.
  for (const ExpectedControl& expected : Expected().controls) {
    const TRect at = form->Find<TControl>(expected.name)->BoundsRect();
    // A fixed control is compared as a whole rectangle. One that grows must keep its left and top
    // edges exactly, while the designed width and height are only lower limits.
    if (!expected.grows) {
      EXPECT_EQ(at, expected.bounds) << expected.name;
      continue;
    }
    EXPECT_EQ(at.Left, expected.bounds.Left) << expected.name;
    EXPECT_EQ(at.Top, expected.bounds.Top) << expected.name;
    EXPECT_GE(at.Width, expected.bounds.Width) << expected.name;
    EXPECT_GE(at.Height, expected.bounds.Height) << expected.name;
  }
}

}  // namespace
}  // namespace ludoria::testing

// The tests and BoxRecorder go through the global Application, so the application object is built
// before the first test and outlives the last.
int main(int argc, char** argv) {
  ludoria::TApplication application;  // the program's own application object
  application.Initialize();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
