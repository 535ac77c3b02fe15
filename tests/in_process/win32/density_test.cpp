// The window at the display's density, in process: run under Wine once per
// density, with that density set in the prefix, as density_test.exe PPI.
// Sizes, places and fonts are the 96-pixels-per-inch design scaled by PPI / 96.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "application.h"
#include "density.h"
#include "expected_layout.h"
#include "form_fixture.h"
#include "handle.h"
#include "form_class.h"
#include "placement.h"

#include <commctrl.h>  // after windows.h, which handle.h brings

namespace ludoria::testing {
namespace {

int expected_ppi = 96;

int FontHeightOf(const TControl* control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control->NativeHandle()->window, WM_GETFONT, 0, 0));
  LOGFONTW logical{};
  GetObjectW(font, sizeof logical, &logical);
  return logical.lfHeight;
}

// Every control at its scaled place and size (within 2 pixels), wholly
// inside the client area; the fonts at the density too.
void ExpectScaledTo(const TForm1& form, int ppi) {
  RECT client;
  GetClientRect(form.NativeHandle()->window, &client);
  for (const ExpectedControl& d : Expected().controls) {
    SCOPED_TRACE(d.name);
    const TRect at = form.Find<TControl>(d.name)->BoundsRect();
    const TRect scaled = ScaleToDensity(d.bounds, ppi);
    EXPECT_NEAR(at.Left, scaled.Left, 2);
    EXPECT_NEAR(at.Top, scaled.Top, 2);
    if (d.grows) {
      EXPECT_GE(at.Width, scaled.Width - 2);
      EXPECT_GE(at.Height, scaled.Height - 2);
    } else {
      EXPECT_NEAR(at.Width, scaled.Width, 2);
      EXPECT_NEAR(at.Height, scaled.Height, 2);
    }
    EXPECT_GE(at.Left, 0);
    EXPECT_GE(at.Top, 0);
    EXPECT_LE(at.Left + at.Width, client.right) << "clipped on the right";
    EXPECT_LE(at.Top + at.Height, client.bottom) << "clipped at the bottom";
  }
  EXPECT_EQ(FontHeightOf(form.lblTotal), ScaleToDensity(-11, ppi));
  EXPECT_EQ(FontHeightOf(form.Label3), ScaleToDensity(-24, ppi));
}

// How wide and tall text is in a font.
SIZE TextExtent(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return size;
}

// Text drawn in each control's own font takes the room of the design's text
// scaled by the density, within a tenth, as the control itself does: no
// face stays at one of a bitmap's few sizes. The design's text at 96 pixels
// per inch, in MS Sans Serif: the autosized labels' own boxes, and what the
// check box's caption and three digits take there.
TEST(Density, TextScalesWithItsControls) {
  const auto form = CreateMainWindow(1);
  const auto box = [](const char* name) {
    for (const ExpectedControl& c : Expected().controls) {
      if (c.name == name) return SIZE{c.bounds.Width, c.bounds.Height};
    }
    return SIZE{};
  };
  struct Shown {
    const TControl* control;
    std::wstring text;
    SIZE at_96;
    bool in_wines_bitmap;  // Wine's MS Sans Serif has no 24-pixel size
  };
  const Shown shown[] = {{form->Label1, L"Number of Sides:", box("Label1"), true},
                         {form->Label2, L"Number of Dice:", box("Label2"), true},
                         {form->Label3, L"Total", box("Label3"), false},
                         {form->chkBonus, L"Hit Dice Bonus", {71, 13}, true},
                         {form->lblTotal, L"999", {18, 13}, true}};
  const double ratio = expected_ppi / 96.0;
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.control->Name());
    if (expected_ppi == kDesignPixelsPerInch && !s.in_wines_bitmap) continue;
    const auto own = reinterpret_cast<HFONT>(SendMessageW(s.control->NativeHandle()->window, WM_GETFONT, 0, 0));
    const SIZE here = TextExtent(own, s.text);
    EXPECT_NEAR(here.cx, s.at_96.cx * ratio, s.at_96.cx * ratio * 0.10) << "wide";
    EXPECT_NEAR(here.cy, s.at_96.cy * ratio, s.at_96.cy * ratio * 0.10) << "tall";
  }
}

// A caption that grows is never clipped: the design's check box is at least
// as wide as the system says its box and caption need (BCM_GETIDEALSIZE,
// which the current common controls answer), and one laid out far too
// narrow grows to hold both its box and its caption, at every density.
TEST(Density, ACheckBoxHoldsItsBoxAndCaption) {
  const auto form = CreateMainWindow(1);
  SIZE ideal{};
  ASSERT_TRUE(SendMessageW(form->chkBonus->NativeHandle()->window, BCM_GETIDEALSIZE, 0,
                           reinterpret_cast<LPARAM>(&ideal)));
  EXPECT_GE(form->chkBonus->BoundsRect().Width, ideal.cx) << "the caption is clipped";

  const TControlLayout narrow[] = {{.Name = "chkNarrow", .Kind = TControlKind::CheckBox, .Bounds = {8, 8, 10, 10},
                                    .Caption = "Hit Dice Bonus", .AutoSize = true, .TabOrder = 0}};
  const TFormLayout layout{.Name = "Narrow", .Caption = "Narrow", .Bounds = {40, 40, 200, 120},
                           .Font = {"MS Sans Serif", -11}, .Controls = narrow};
  TForm narrow_form(layout, {});
  const TCheckBox* check_box = narrow_form.Find<TCheckBox>("chkNarrow");
  const auto font = reinterpret_cast<HFONT>(SendMessageW(check_box->NativeHandle()->window, WM_GETFONT, 0, 0));
  const int box = MulDiv(GetSystemMetrics(SM_CXMENUCHECK), expected_ppi, win32::PixelsPerInchOf(nullptr));
  EXPECT_GE(check_box->BoundsRect().Width, TextExtent(font, L"Hit Dice Bonus").cx + box)
      << "no room for its box beside its caption";
}

TEST(Density, TheSystemsDensityIsTheOneSet) {
  EXPECT_EQ(win32::PixelsPerInchOf(nullptr), expected_ppi);
}

TEST(Density, TheWindowAndEveryControlAreScaled) {
  const auto form = CreateMainWindow(1);
  const TRect outer = form->BoundsRect();
  const TRect& design = Expected().bounds;
  EXPECT_NEAR(outer.Width, ScaleToDensity(design.Width, expected_ppi), 2);
  EXPECT_NEAR(outer.Height, ScaleToDensity(design.Height, expected_ppi), 2);
  // At its designed place where it fits on the screen's work area; else
  // moved up just enough (1024 x 768 at 192 pixels per inch, say).
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The test's screen has a panel (tests/windows/wine.py), so that keeping to
  // the whole monitor instead of its work area shows.
  ASSERT_LT(work.bottom, GetSystemMetrics(SM_CYSCREEN)) << "no panel: the work area is the whole screen";
  EXPECT_EQ(outer.Left, design.Left) << "the designed left: it fits across";
  EXPECT_EQ(outer.Top, design.Top + outer.Height <= work.bottom ? design.Top : work.bottom - outer.Height);
  EXPECT_LE(outer.Top + outer.Height, work.bottom) << "the bottom, Roll with it, on the screen";
  ExpectScaledTo(*form, expected_ppi);

  BoxRecorder boxes;
  form->edNumberOfSides->SetText("6");
  form->edNumberOfDice->SetText("3");
  form->btnRoll->Click();
  EXPECT_EQ(form->lblTotal->Caption(), "13");  // the draws 346, 130 and 10982
  EXPECT_TRUE(boxes.Seen().empty());
}

// What Windows sends when the window moves to a monitor of another density.
TEST(Density, AChangeOfDensityRescalesAndTakesTheSuggestedBounds) {
  const auto form = CreateMainWindow(1);
  // Denser than the system; from the densest setting tested, a less dense
  // one, so that the bounds suggested still fit the test's 1024 x 768 screen
  // (Wine cuts a window taller than the screen).
  const int other = expected_ppi >= 192 ? expected_ppi - 48 : expected_ppi + 48;
  // The bounds Windows suggests: the window scaled, frame and client area
  // alike, since it draws a Per-Monitor v2 window's frame at the window's own
  // density. Wine keeps the frame at the system's density whatever the
  // window's, so the suggestion here is that frame around the client area
  // scaled: the outer bounds scaled would leave less client area than
  // Windows does (7 pixels less from 192 to 144 under Wine 10).
  RECT outer, client;
  GetWindowRect(form->NativeHandle()->window, &outer);
  GetClientRect(form->NativeHandle()->window, &client);
  const int width = outer.right - outer.left - client.right + MulDiv(client.right, other, expected_ppi);
  const int height = outer.bottom - outer.top - client.bottom + MulDiv(client.bottom, other, expected_ppi);
  RECT suggested{100, 50, 100 + width, 50 + height};
  SendMessageW(form->NativeHandle()->window, WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(form->BoundsRect(), (TRect{100, 50, width, height}));
  ExpectScaledTo(*form, other);
}

// Moved between densities again and again, as a window dragged across
// monitors is: each control stays at its place at the last density, in a
// font of that density, and every font of an earlier density is released
// while none in use is.
TEST(Density, RepeatedChangesReleaseTheFontsBeforeAndKeepEachControlPlaced) {
  const auto form = CreateMainWindow(1);
  const HWND window = form->NativeHandle()->window;
  const auto font_of = [](const TComponent* control) {
    return reinterpret_cast<HFONT>(SendMessageW(control->NativeHandle()->window, WM_GETFONT, 0, 0));
  };
  const auto fonts_in_use = [&] {
    std::vector<HFONT> fonts{win32::StateOf(window)->font};
    for (const ExpectedControl& d : Expected().controls) fonts.push_back(font_of(form->Find<TControl>(d.name)));
    return fonts;
  };
  for (const int ppi : {120, 144, 192, 120, 96, 144, expected_ppi}) {
    SCOPED_TRACE(ppi);
    const std::vector<HFONT> before = fonts_in_use();
    win32::ChangeDensity(window, ppi, nullptr);
    const std::vector<HFONT> now = fonts_in_use();
    for (const HFONT font : before) {
      if (std::find(now.begin(), now.end(), font) == now.end()) {
        EXPECT_EQ(GetObjectType(font), 0u) << "a font of the density before is still there";
      }
    }
    for (const HFONT font : now) EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << "a font in use";
    for (const ExpectedControl& d : Expected().controls) {
      SCOPED_TRACE(d.name);
      const TRect at = form->Find<TControl>(d.name)->BoundsRect();
      const TRect scaled = ScaleToDensity(d.bounds, ppi);
      EXPECT_NEAR(at.Left, scaled.Left, 2);
      EXPECT_NEAR(at.Top, scaled.Top, 2);
    }
    EXPECT_EQ(FontHeightOf(form->lblTotal), ScaleToDensity(-11, ppi));
    EXPECT_EQ(FontHeightOf(form->Label3), ScaleToDensity(-24, ppi));
  }
}

}  // namespace
}  // namespace ludoria::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) ludoria::testing::expected_ppi = std::atoi(argv[1]);
  ludoria::TApplication application;
  application.Initialize();
  return RUN_ALL_TESTS();
}
