// The window as designed at 96 pixels per inch, as a form file records it:
// fixed places and sizes in the area below the menu bar.
#include "dice.h"
#include "ludoria_version.h"

namespace ludoria {
namespace {

const TFont kDesignFont{"MS Sans Serif", -11};  // 8 points
const TFont kTotalFont{"MS Sans Serif", -24};   // 18 points

using enum TControlKind;

const TControlLayout kControls[] = {
    {.Name = "Label1", .Kind = Label, .Bounds = {12, 22, 81, 13}, .Caption = "Number of Sides:",
     .AutoSize = true, .FocusControl = "edNumberOfSides"},
    {.Name = "Label2", .Kind = Label, .Bounds = {12, 78, 77, 13}, .Caption = "Number of Dice:",
     .AutoSize = true, .FocusControl = "edNumberOfDice"},
    // Its number is its accessible name, so the number is what a reader
    // hears, after every roll, wherever the focus is.
    {.Name = "lblTotal", .Kind = Label, .Bounds = {84, 211, 85, 22},
     .Alignment = TAlignment::taRightJustify, .Color = TColor::clWindow,
     .AccessibleDescription = "Total", .Announced = true},
    {.Name = "Label3", .Kind = Label, .Bounds = {99, 171, 55, 29}, .Caption = "Total",
     .AutoSize = true, .Font = kTotalFont},
    {.Name = "edNumberOfSides", .Kind = Edit, .Bounds = {176, 21, 41, 21}, .MaxLength = 3,
     .TabOrder = 0},
    {.Name = "edNumberOfDice", .Kind = Edit, .Bounds = {176, 69, 41, 21}, .MaxLength = 3,
     .TabOrder = 1},
    {.Name = "edBonus", .Kind = Edit, .Bounds = {176, 125, 41, 21}, .Caption = "0",
     .Visible = false, .MaxLength = 3, .TabOrder = 2, .AccessibleName = "Bonus"},
    {.Name = "chkBonus", .Kind = CheckBox, .Bounds = {12, 126, 97, 17},
     .Caption = "Hit Dice Bonus", .AutoSize = true, .TabOrder = 3, .OnClick = "chkBonusClick"},
    {.Name = "btnRoll", .Kind = Button, .Bounds = {89, 250, 75, 25}, .Caption = "Roll",
     .TabOrder = 4, .OnClick = "btnRollClick"},
};

const TMenuItemLayout kMenuItems[] = {
    {.Name = "mnuFile", .Caption = "&File"},
    {.Name = "mnuExit", .Caption = "E&xit", .Parent = "mnuFile", .OnClick = "mnuExitClick"},
    {.Name = "mnuOptions", .Caption = "&Options"},
    {.Name = "mnuRoll", .Caption = "&Roll", .Parent = "mnuOptions", .OnClick = "mnuRollClick"},
    {.Name = "mnuReSeed", .Caption = "Re&Seed", .Parent = "mnuOptions",
     .ShortCut = static_cast<TShortCut>(scCtrl | 'R'), .OnClick = "mnuReSeedClick"},
};

}  // namespace

const TFormLayout& DiceLayout() {
  static const TFormLayout layout{
      .Name = "Form1",
      .Caption = "Ludoria v " LUDORIA_VERSION_SHORT,
      .Bounds = {236, 119, 242, 336},
      .Font = kDesignFont,
      .Controls = kControls,
      .MenuName = "MainMenu1",
      .MenuItems = kMenuItems,
  };
  return layout;
}

}  // namespace ludoria
