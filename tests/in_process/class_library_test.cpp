// The class library's own promises, apart from the one window: shortcuts as a
// design codes them, and a field's text as code sets it, on a form built from
// a layout of its own. The same source runs on every back end.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "form.h"

namespace ludoria::testing {
namespace {

struct ShortCutCase {
  TShortCut code;  // as a form file stores it, written out: the constants are under test
  TShortCutKeys keys;
  std::string text;
};

TEST(ClassLibrary, ShortCutsAreDecodedAndShownAsAFormFileCodesThem) {
  const ShortCutCase cases[] = {
      {0x0000, {}, ""},
      {0x0052, {'R', false, false, false}, "R"},
      {0x2053, {'S', true, false, false}, "Shift+S"},
      {0x4052, {'R', false, true, false}, "Ctrl+R"},
      {0x8058, {'X', false, false, true}, "Alt+X"},
      {0x6053, {'S', true, true, false}, "Ctrl+Shift+S"},
      {0xA058, {'X', true, false, true}, "Shift+Alt+X"},
      {0xC035, {'5', false, true, true}, "Ctrl+Alt+5"},
      {0xE05A, {'Z', true, true, true}, "Ctrl+Shift+Alt+Z"},
      {0x4030, {'0', false, true, false}, "Ctrl+0"},
      {0x0039, {'9', false, false, false}, "9"},
  };
  for (const ShortCutCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeShortCut(c.code), c.keys);
    EXPECT_EQ(ShortCutToText(c.code), c.text);
  }
  // A function key keeps its virtual-key code with its modifiers: F5 is 0x74.
  EXPECT_EQ(DecodeShortCut(0x4074), (TShortCutKeys{0x74, false, true, false}));
  EXPECT_EQ(DecodeShortCut(0xE07B), (TShortCutKeys{0x7B, true, true, true}));
}

// Three fields that differ only in their limit: none, one and three characters.
const TControlLayout kFields[] = {
    {.Name = "edFree", .Kind = TControlKind::Edit, .Bounds = {8, 8, 120, 21}, .TabOrder = 0},
    {.Name = "edOne", .Kind = TControlKind::Edit, .Bounds = {8, 40, 41, 21}, .MaxLength = 1, .TabOrder = 1},
    {.Name = "edThree", .Kind = TControlKind::Edit, .Bounds = {8, 72, 41, 21}, .MaxLength = 3, .TabOrder = 2},
};
const TFormLayout kFieldForm{.Name = "FieldForm",
                             .Caption = "Fields",
                             .Bounds = {40, 40, 200, 160},
                             .Font = {"MS Sans Serif", -11},
                             .Controls = kFields};

struct SetTextCase {
  std::string text;     // what code sets
  std::string one;      // what a one-character field then holds
  std::string three;    // and a three-character field
};

TEST(ClassLibrary, TextSetByCodeIsCutToTheFieldsLimitInWholeCharacters) {
  const std::string e = "\xC3\xA9";         // é: two bytes
  const std::string euro = "\xE2\x82\xAC";  // €: three bytes
  const std::string grin = "\xF0\x9F\x98\x80";  // an emoji: four bytes, two UTF-16 units
  const SetTextCase cases[] = {
      {"", "", ""},
      {"7", "7", "7"},
      {"123", "1", "123"},
      {"1234", "1", "123"},
      {"-2147483648", "-", "-21"},
      {e, e, e},
      {e + e + e, e, e + e + e},
      {e + e + e + e, e, e + e + e},
      {"12" + e + "4", "1", "12" + e},
      {euro + "5" + euro + "6", euro, euro + "5" + euro},
      {grin, grin, grin},
      {grin + grin + grin, grin, grin + grin + grin},
      {grin + grin + grin + grin, grin, grin + grin + grin},
      {"a" + grin + "b" + grin, "a", "a" + grin + "b"},
  };
  TForm form(kFieldForm, {});
  auto* free = form.Find<TEdit>("edFree");
  auto* one = form.Find<TEdit>("edOne");
  auto* three = form.Find<TEdit>("edThree");
  for (const SetTextCase& c : cases) {
    SCOPED_TRACE(c.text);
    free->SetText(c.text);
    one->SetText(c.text);
    three->SetText(c.text);
    EXPECT_EQ(free->Text(), c.text) << "a field with no limit keeps everything";
    EXPECT_EQ(one->Text(), c.one);
    EXPECT_EQ(three->Text(), c.three);
  }
}

// A text read back from the toolkit comes whole at every length, those that
// just fill or just overflow a buffer of a power of two among them.
TEST(ClassLibrary, TextOfEveryLengthIsReadBackWhole) {
  TForm form(kFieldForm, {});
  auto* free = form.Find<TEdit>("edFree");
  std::vector<std::string> texts;
  for (std::size_t bytes : {1, 62, 63, 64, 65, 127, 128, 129, 255, 256, 1000}) texts.push_back(std::string(bytes, '7'));
  std::string accents;  // 63 bytes in characters of two, and the seven that ends them
  for (int i = 0; i < 31; ++i) accents += "\xC3\xA9";
  texts.push_back(accents + "7");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    free->SetText(text);
    EXPECT_EQ(free->Text(), text);
  }
}

// Tab visits the controls by their TabOrder, equal ones in the order they
// were made; a control without one (-1) is not visited.
TEST(ClassLibrary, TabStopsGoByTabOrderAndEqualOnesByCreation) {
  struct Case {
    std::vector<int> tab_orders;     // of each control, in creation order
    std::vector<std::size_t> stops;  // the controls Tab visits, in order
  };
  const Case cases[] = {
      {{}, {}},
      {{-1, -1}, {}},
      {{0, 1, 2}, {0, 1, 2}},
      {{2, 1, 0}, {2, 1, 0}},
      {{3, 3, 3}, {0, 1, 2}},
      {{1, -1, 0, 1, 0}, {2, 4, 0, 3}},
      {{4, 0, 3, 1, 2, -1, 0}, {1, 6, 3, 4, 2, 0}},
  };
  for (const Case& c : cases) {
    std::vector<TControlLayout> controls;
    for (int tab_order : c.tab_orders) controls.push_back({.Kind = TControlKind::Edit, .TabOrder = tab_order});
    SCOPED_TRACE(::testing::PrintToString(c.tab_orders));
    EXPECT_EQ(TabStops(controls), c.stops);
  }
}

// One component of each class; each found as what it derives from, and as
// nothing else.
const TControlLayout kOneOfEach[] = {
    {.Name = "lbl", .Kind = TControlKind::Label, .Bounds = {8, 8, 40, 13}},
    {.Name = "ed", .Kind = TControlKind::Edit, .Bounds = {8, 24, 40, 21}},
    {.Name = "chk", .Kind = TControlKind::CheckBox, .Bounds = {8, 48, 60, 17}},
    {.Name = "btn", .Kind = TControlKind::Button, .Bounds = {8, 72, 60, 25}},
};
const TMenuItemLayout kOneItem[] = {{.Name = "mnuFile", .Caption = "&File"}};
const TFormLayout kOneOfEachForm{.Name = "EachForm",
                                 .Caption = "Each",
                                 .Bounds = {40, 40, 200, 160},
                                 .Font = {"MS Sans Serif", -11},
                                 .Controls = kOneOfEach,
                                 .MenuName = "MainMenu1",
                                 .MenuItems = kOneItem};

template <class TClass>
bool Found(const TForm& form, const char* name) {
  try {
    return form.Find<TClass>(name) != nullptr;
  } catch (const std::logic_error&) {
    return false;
  }
}

TEST(ClassLibrary, FindGoesByNameAndByTheClassesAComponentDerivesFrom) {
  struct Case {
    const char* name;
    bool control, label, edit, button_control, check_box, button, menu_item, main_menu;
  };
  const Case cases[] = {
      {"lbl", true, true, false, false, false, false, false, false},
      {"ed", true, false, true, false, false, false, false, false},
      {"chk", true, false, false, true, true, false, false, false},
      {"btn", true, false, false, true, false, true, false, false},
      {"mnuFile", false, false, false, false, false, false, true, false},
      {"MainMenu1", false, false, false, false, false, false, false, true},
      {"none", false, false, false, false, false, false, false, false},
  };
  TForm form(kOneOfEachForm, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Found<TComponent>(form, c.name), std::string(c.name) != "none");
    EXPECT_EQ(Found<TControl>(form, c.name), c.control);
    EXPECT_EQ(Found<TLabel>(form, c.name), c.label);
    EXPECT_EQ(Found<TEdit>(form, c.name), c.edit);
    EXPECT_EQ(Found<TButtonControl>(form, c.name), c.button_control);
    EXPECT_EQ(Found<TCheckBox>(form, c.name), c.check_box);
    EXPECT_EQ(Found<TButton>(form, c.name), c.button);
    EXPECT_EQ(Found<TMenuItem>(form, c.name), c.menu_item);
    EXPECT_EQ(Found<TMainMenu>(form, c.name), c.main_menu);
  }
  // What takes a click is the class's to say: a label cannot.
  const TControlLayout clicked_label[] = {{.Name = "lbl", .Kind = TControlKind::Label, .OnClick = "go"}};
  const TFormLayout layout{.Name = "F", .Bounds = {0, 0, 100, 100}, .Controls = clicked_label};
  EXPECT_THROW(TForm(layout, {{"go", [](TObject*) {}}}), std::logic_error);
}

}  // namespace
}  // namespace ludoria::testing
