// The Win32 window procedure: an exception escaping a handler never unwinds
// through Windows; the application-wide handler shows it and the loop goes on.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "application.h"
#include "exceptions.h"
#include "expected_layout.h"
#include "form_fixture.h"
#include "handle.h"
#include "placement.h"
#include "text.h"

#include <oleacc.h>  // after windows.h, as the back end includes it

namespace ludoria::testing {
namespace {

TEST(WindowProcedure, HandlerExceptionIsShownAndTheLoopGoesOn) {
  Application->SetTitle("Ludoria");
  const auto form = CreateMainWindow(1);
  BoxRecorder boxes;
  int clicks = 0;
  form->btnRoll->OnClick = [&clicks](TObject*) {
    ++clicks;
    throw Exception("The handler failed");
  };
  form->btnRoll->Click();  // WM_COMMAND, as Windows sends it for a click
  form->btnRoll->Click();
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(boxes.Seen().size(), 2u);
  EXPECT_EQ(boxes.Seen()[0].text, "The handler failed.");
  EXPECT_EQ(boxes.Seen()[0].caption, "Ludoria");
  EXPECT_EQ(boxes.Seen()[0].icon, TMessageBoxIcon::Stop);

  // A message posted after the failures is still dispatched.
  form->btnRoll->OnClick = [&form](TObject* sender) { form->btnRollClick(sender); };
  form->edNumberOfSides->SetText("6");
  form->edNumberOfDice->SetText("3");
  PostMessageW(form->NativeHandle()->window, WM_COMMAND,
               MAKEWPARAM(form->btnRoll->NativeHandle()->id, BN_CLICKED),
               reinterpret_cast<LPARAM>(form->btnRoll->NativeHandle()->window));
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(form->lblTotal->Caption(), "13");
}

// What escapes even the handlers' own barrier (here the exception box fails
// once) stops at the window procedure, which hands it to the toolkit's
// handler, the application's: it never unwinds through Windows.
TEST(WindowProcedure, WhatEscapesTheHandlerBarrierGoesToTheApplicationsHandler) {
  Application->SetTitle(Expected().title);
  const auto form = CreateMainWindow(1);
  std::vector<std::string> shown;
  bool failed_once = false;
  Application->MessageBoxHook = [&](const std::string& text, const std::string&, TMessageBoxIcon) {
    if (!failed_once) {
      failed_once = true;
      throw Exception("The box failed");
    }
    shown.push_back(text);
    return TModalResult::mrOk;
  };
  form->btnRoll->OnClick = [](TObject*) { throw Exception("The handler failed"); };
  form->btnRoll->Click();
  Application->MessageBoxHook = nullptr;
  EXPECT_TRUE(failed_once);
  EXPECT_EQ(shown, std::vector<std::string>{"The box failed."});
}

// The real refusal box, read from a second thread while it is shown, then
// answered; every wait has a deadline.
TEST(MessageBox, IsOwnedByTheActiveWindowAndDisablesTheApplicationsWindows) {
  const auto form = CreateMainWindow(1);
  const HWND window = form->NativeHandle()->window;
  const HWND task_bar = GetWindow(window, GW_OWNER);
  ASSERT_NE(task_bar, nullptr) << "the form is owned by the task-bar window";
  ShowWindow(task_bar, SW_SHOWNOACTIVATE);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  ASSERT_EQ(GetActiveWindow(), window);

  struct {
    bool shown = false;
    HWND owner = nullptr;
    bool main_enabled = true, task_bar_enabled = true;
  } seen;
  std::thread watcher([&] {
    constexpr DWORD kDeadlineMs = 10000;
    const DWORD start = GetTickCount();
    HWND box = nullptr;
    while (GetTickCount() - start < kDeadlineMs) {
      box = FindWindowW(L"#32770", win32::Wide(Expected().refusal_caption).c_str());
      // Shown once its modal loop runs, by when its owner has been disabled.
      if (box && IsWindowVisible(box) && !IsWindowEnabled(window)) break;
      Sleep(10);
    }
    if (!box) return;
    seen.shown = true;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.main_enabled = IsWindowEnabled(window);
    seen.task_bar_enabled = IsWindowEnabled(task_bar);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  form->btnRoll->Click();  // both fields empty: refused
  watcher.join();

  ASSERT_TRUE(seen.shown) << "no refusal box within the deadline";
  EXPECT_EQ(seen.owner, window);
  EXPECT_FALSE(seen.main_enabled);
  EXPECT_FALSE(seen.task_bar_enabled);
  EXPECT_TRUE(IsWindowEnabled(window)) << "enabled again once the box is answered";
  EXPECT_TRUE(IsWindowEnabled(task_bar));
  EXPECT_EQ(form->lblTotal->Caption(), "");
  ShowWindow(window, SW_HIDE);
  ShowWindow(task_bar, SW_HIDE);
}

TEST(WindowProcedure, EnterInAFieldSendsIdOkAndRollsNothing) {
  const auto form = CreateMainWindow(1);
  BoxRecorder boxes;  // a roll of the empty fields would be refused with a box
  SendMessageW(form->NativeHandle()->window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(form->lblTotal->Caption(), "");
}

// Any window may send the form a notification naming any other window; one
// that is not the form's own control, its user data set to anything, is
// nothing to the form.
TEST(WindowProcedure, ANotificationFromAnotherWindowIsIgnored) {
  const auto form = CreateMainWindow(1);
  int clicks = 0;
  form->btnRoll->OnClick = [&clicks](TObject*) { ++clicks; };
  const HWND stranger = CreateWindowExW(0, L"BUTTON", L"Roll", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(stranger, nullptr);
  SetWindowLongPtrW(stranger, GWLP_USERDATA, 0x5A5A5A5);  // not a record: read as one, it would crash
  SendMessageW(form->NativeHandle()->window, WM_COMMAND,
               MAKEWPARAM(form->btnRoll->NativeHandle()->id, BN_CLICKED), reinterpret_cast<LPARAM>(stranger));
  EXPECT_EQ(clicks, 0);
  DestroyWindow(stranger);
  form->btnRoll->Click();  // and the form's own still works
  EXPECT_EQ(clicks, 1);
}

// Keys typed into a field as Windows delivers them; then its text and caret.
struct Typed {
  std::wstring text;
  DWORD caret_start = 0, caret_end = 0;
};

Typed TypeInto(HWND edit, const std::wstring& keys, int caret_before = -1) {
  if (caret_before >= 0) SendMessageW(edit, EM_SETSEL, caret_before, caret_before);
  for (wchar_t key : keys) SendMessageW(edit, WM_CHAR, key, 1);
  Typed typed;
  wchar_t buffer[16] = {};
  GetWindowTextW(edit, buffer, 16);
  typed.text = buffer;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&typed.caret_start),
               reinterpret_cast<LPARAM>(&typed.caret_end));
  return typed;
}

TEST(EditLimit, AFourthCharacterIsCutAndTheCaretStaysAfterWhatWasKept) {
  const auto form = CreateMainWindow();
  const HWND sides = form->edNumberOfSides->NativeHandle()->window;
  const Typed full = TypeInto(sides, L"1234");
  EXPECT_EQ(full.text, L"123");
  EXPECT_EQ(full.caret_start, 3u);
  EXPECT_EQ(full.caret_end, 3u);
  // Typed inside the full field: fitted against "123", not an older text.
  const Typed inside = TypeInto(sides, L"9", 1);
  EXPECT_EQ(inside.text, L"123");
  EXPECT_EQ(inside.caret_start, 1u);
  const HWND dice = form->edNumberOfDice->NativeHandle()->window;
  EXPECT_EQ(TypeInto(dice, L"45").text, L"45");
  const Typed between = TypeInto(dice, L"6", 1);
  EXPECT_EQ(between.text, L"465");
  EXPECT_EQ(between.caret_start, 2u);
}

// A program's script or a reader may ask a field its limit: the answer is in
// characters, as it was set, not in the UTF-16 units the native field counts.
TEST(EditLimit, EachFieldAnswersItsLimitInCharacters) {
  const auto form = CreateMainWindow();
  for (const TEdit* field : {form->edNumberOfSides, form->edNumberOfDice, form->edBonus}) {
    SCOPED_TRACE(field->Name());
    EXPECT_EQ(SendMessageW(field->NativeHandle()->window, EM_GETLIMITTEXT, 0, 0), 3);
  }
  const HWND sides = form->edNumberOfSides->NativeHandle()->window;
  SendMessageW(sides, EM_SETLIMITTEXT, 2, 0);
  EXPECT_EQ(SendMessageW(sides, EM_GETLIMITTEXT, 0, 0), 2);
  EXPECT_EQ(TypeInto(sides, L"\U0001F600\U0001F600\U0001F600").text, L"\U0001F600\U0001F600");
}

// A face's fonts come in any order: a bitmap one listed after its outline
// twin (and the other way round) is still found.
TEST(Placement, AFaceIsFoundWhereverItsFontOfTheKindIsListed) {
  constexpr DWORD bitmap = RASTER_FONTTYPE, outline = TRUETYPE_FONTTYPE;
  struct Listing {
    std::vector<DWORD> types;
    bool has_bitmap, has_scalable;
  };
  const Listing listings[] = {
      {{}, false, false},
      {{bitmap}, true, false},
      {{outline}, false, true},
      {{outline, bitmap}, true, true},
      {{bitmap, outline}, true, true},
      {{outline, outline, outline, bitmap}, true, true},
      {{bitmap, bitmap, outline}, true, true},
      {{DEVICE_FONTTYPE, outline}, false, true},
  };
  for (const Listing& listing : listings) {
    for (const bool wanted_bitmap : {true, false}) {
      win32::FaceQuery query{wanted_bitmap};
      for (const DWORD type : listing.types) {  // as EnumFontFamiliesExW calls back, until told to stop
        if (win32::NoteFont(nullptr, nullptr, type, reinterpret_cast<LPARAM>(&query)) == 0) break;
      }
      EXPECT_EQ(query.found, wanted_bitmap ? listing.has_bitmap : listing.has_scalable)
          << listing.types.size() << " fonts, asked for " << (wanted_bitmap ? "a bitmap" : "a scalable") << " one";
    }
  }
}

TEST(Accessibility, EachLabelComesRightBeforeItsFieldAndTabOrderHolds) {
  const auto form = CreateMainWindow();
  const auto window = [](const TComponent* c) { return c->NativeHandle()->window; };
  EXPECT_EQ(GetWindow(window(form->edNumberOfSides), GW_HWNDPREV), window(form->Label1));
  EXPECT_EQ(GetWindow(window(form->edNumberOfDice), GW_HWNDPREV), window(form->Label2));
  // Tab follows the tab stops in window order: sides, dice, bonus, check box, Roll.
  std::vector<HWND> stops;
  for (HWND child = GetWindow(form->NativeHandle()->window, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) stops.push_back(child);
  }
  EXPECT_EQ(stops, (std::vector<HWND>{window(form->edNumberOfSides), window(form->edNumberOfDice),
                                      window(form->edBonus), window(form->chkBonus),
                                      window(form->btnRoll)}));
}

// What a screen reader hears as a control's name, through the standard
// accessible object's interface.
std::wstring AccessibleNameOf(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible)))) {
    return L"(no accessible object)";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring result = L"(no name)";
  if (accessible->get_accName(self, &name) == S_OK && name) result.assign(name, SysStringLen(name));
  SysFreeString(name);
  accessible->Release();
  return result;
}

// The standard objects would name a field after whatever static text comes
// just before it; the names must be the program's own, from each field's label.
TEST(Accessibility, FieldsAreNamedByTheirOwnLabelsWhereverTheStaticTextsLie) {
  const auto form = CreateMainWindow();
  const auto window = [](const TComponent* c) { return c->NativeHandle()->window; };
  SetWindowPos(window(form->Label2), window(form->Label1), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(window(form->Label1), window(form->edNumberOfSides), 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_EQ(GetWindow(window(form->edNumberOfSides), GW_HWNDPREV), window(form->Label2));
  ASSERT_EQ(GetWindow(window(form->edNumberOfDice), GW_HWNDPREV), window(form->Label1));
  EXPECT_EQ(AccessibleNameOf(window(form->edNumberOfSides)), L"Number of Sides:");
  EXPECT_EQ(AccessibleNameOf(window(form->edNumberOfDice)), L"Number of Dice:");
  EXPECT_EQ(AccessibleNameOf(window(form->edBonus)), L"Bonus");
}

// Only the client object is the program's own; asked for any other (the
// caret's, a scroll bar's, the window's), a field answers as the system's
// field does.
TEST(Accessibility, OnlyTheClientObjectIsReplaced) {
  const auto form = CreateMainWindow();
  const HWND sides = form->edNumberOfSides->NativeHandle()->window;
  const LRESULT client = SendMessageW(sides, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
  ASSERT_NE(client, 0) << "the client object is the program's";
  IAccessible* taken = nullptr;  // not left behind
  if (SUCCEEDED(ObjectFromLresult(client, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&taken)))) {
    taken->Release();
  }
  for (const LONG id : {OBJID_WINDOW, OBJID_CARET, OBJID_VSCROLL, OBJID_HSCROLL, OBJID_SYSMENU, OBJID_TITLEBAR,
                        OBJID_CURSOR, OBJID_ALERT, OBJID_NATIVEOM, LONG{1}}) {
    EXPECT_EQ(SendMessageW(sides, WM_GETOBJECT, 0, static_cast<LPARAM>(id)), 0) << "object id " << id;
  }
}

// A program may have started COM multithreaded on the window's thread before
// any reader asks: the fields are still named by their labels. In a process
// of its own, since COM is started once a process.
TEST(Accessibility, FieldsAreNamedWhereComAlreadyRunsMultithreaded) {
  EXPECT_EXIT(
      {
        const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        const auto form = CreateMainWindow();
        const bool named = SUCCEEDED(started) &&
                           AccessibleNameOf(form->edNumberOfSides->NativeHandle()->window) == L"Number of Sides:" &&
                           AccessibleNameOf(form->edNumberOfDice->NativeHandle()->window) == L"Number of Dice:" &&
                           AccessibleNameOf(form->edBonus->NativeHandle()->window) == L"Bonus";
        if (!named) std::fputs("the fields are not named by their labels\n", stderr);
        std::exit(named ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Total, IsRightAlignedInTheEditFieldColours) {
  const auto form = CreateMainWindow();
  const HWND window = form->NativeHandle()->window;
  const HWND total = form->lblTotal->NativeHandle()->window;
  EXPECT_EQ(GetWindowLongW(total, GWL_STYLE) & SS_TYPEMASK, SS_RIGHT);
  // The colours come from the system's pair, so a high-contrast theme holds.
  HDC dc = GetDC(total);
  const auto brush = SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                  reinterpret_cast<LPARAM>(total));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
  ReleaseDC(total, dc);
  // A caption drawn on the window's own face is left to the default.
  HDC label_dc = GetDC(form->Label3->NativeHandle()->window);
  EXPECT_NE(reinterpret_cast<HBRUSH>(SendMessageW(window, WM_CTLCOLORSTATIC,
                                                  reinterpret_cast<WPARAM>(label_dc),
                                                  reinterpret_cast<LPARAM>(form->Label3->NativeHandle()->window))),
            GetSysColorBrush(COLOR_WINDOW));
  ReleaseDC(form->Label3->NativeHandle()->window, label_dc);
}

// Any control may be drawn in the edit fields' colours, not only one.
TEST(Total, EveryControlMarkedWindowColouredIsFilled) {
  const TControlLayout controls[] = {
      {.Name = "First", .Kind = TControlKind::Label, .Bounds = {0, 0, 40, 20}, .Color = TColor::clWindow},
      {.Name = "Second", .Kind = TControlKind::Label, .Bounds = {0, 30, 40, 20}, .Color = TColor::clWindow},
      {.Name = "Plain", .Kind = TControlKind::Label, .Bounds = {0, 60, 40, 20}},
  };
  const TFormLayout layout{.Name = "Filled", .Caption = "Filled", .Bounds = {0, 0, 200, 200},
                           .Font = {"MS Sans Serif", -11}, .Controls = controls};
  TForm form(layout, {});
  const HWND window = form.NativeHandle()->window;
  const auto brush_of = [window, &form](const char* name) {
    const HWND control = form.Find<TLabel>(name)->NativeHandle()->window;
    HDC dc = GetDC(control);
    const auto brush = SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(control));
    ReleaseDC(control, dc);
    return reinterpret_cast<HBRUSH>(brush);
  };
  EXPECT_EQ(brush_of("First"), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(brush_of("Second"), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_NE(brush_of("Plain"), GetSysColorBrush(COLOR_WINDOW));
}

TEST(Window, ControlsKeepTheirPlacesWhenItIsResized) {
  const auto form = CreateMainWindow();
  const TRect& outer = Expected().bounds;
  EXPECT_EQ(form->BoundsRect(), outer);
  SetWindowPos(form->NativeHandle()->window, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(form->BoundsRect(), (TRect{outer.Left, outer.Top, 600, 500}));
  for (const ExpectedControl& expected : Expected().controls) {
    if (!expected.grows) {
      EXPECT_EQ(form->Find<TControl>(expected.name)->BoundsRect(), expected.bounds) << expected.name;
    }
  }
}

TEST(Menu, ShowsItsItemsWithTheShortcutBesideItsItem) {
  const auto form = CreateMainWindow();
  HMENU bar = GetMenu(form->NativeHandle()->window);
  ASSERT_NE(bar, nullptr);
  const auto text = [](HMENU menu, UINT position) {
    wchar_t buffer[64] = {};
    GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return std::wstring(buffer);
  };
  std::map<std::string, UINT> placed;  // items placed so far in each menu, the bar as ""
  std::map<std::string, HMENU> submenus;
  for (const ExpectedMenuItem& expected : Expected().menu) {
    SCOPED_TRACE(expected.name);
    const HMENU menu = expected.parent ? submenus.at(*expected.parent) : bar;
    const UINT position = placed[expected.parent.value_or("")]++;
    std::wstring shown = win32::Wide(expected.caption);
    if (expected.shortcut) shown += L"\t" + win32::Wide(*expected.shortcut);
    EXPECT_EQ(text(menu, position), shown);
    if (!expected.parent) submenus[expected.name] = GetSubMenu(bar, static_cast<int>(position));
  }
  EXPECT_EQ(GetMenuItemCount(bar), static_cast<int>(placed[""]));
}

}  // namespace
}  // namespace ludoria::testing
