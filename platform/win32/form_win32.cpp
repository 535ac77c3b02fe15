// The Win32 back end of forms and menus: backend.h's form and menu
// functions. A form is a window of its own class (form_class.h) holding
// standard STATIC, EDIT and BUTTON controls (controls_win32.cpp), with a
// menu bar and an accelerator table.
//
// The design is scaled to the display's density (density.h), and again on
// WM_DPICHANGED.
//
// Layout fields honoured: every field of TFormLayout; of TControlLayout, Kind,
// Bounds, Caption, Visible, AutoSize (grown to the caption's extent), Alignment,
// Color (clWindow: the system's window and window-text colours, on any
// control), Font, MaxLength (in characters, a surrogate pair being one), TabOrder (as window order, which Tab follows),
// FocusControl (the label placed right before its field, where a reader
// looks for a field's name, and the field named by it), AccessibleName,
// AccessibleDescription, Announced (see accessibility.h) and OnClick; of
// TMenuItemLayout, every field (the shortcut shown beside the item and in an
// accelerator table).
// Ignored: nothing.
#include <stdexcept>

#include "accessibility.h"
#include "backend.h"
#include "density.h"
#include "form.h"
#include "form_class.h"
#include "handle.h"
#include "placement.h"
#include "screen_fit.h"
#include "text.h"
#include "toolkit.h"

namespace ludoria::backend {
namespace {

using win32::FormState;
using win32::Wide;

FormState& StateOfForm(const TForm& form) { return *win32::StateOf(form.NativeHandle()->window); }

// Moves the window just enough to lie in its monitor's work area, where at
// its designed place it would not (screen_fit.h).
void KeepOnItsMonitor(HWND window) {
  RECT at;
  GetWindowRect(window, &at);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const TRect outer = win32::ToRect(at);
  const TRect fitted = FitWithin(outer, win32::ToRect(work));
  if (fitted == outer) return;
  SetWindowPos(window, nullptr, fitted.Left, fitted.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

THandle CreateFormWindow(TToolkit& toolkit, TForm& form, const TFormLayout& layout) {
  win32::RegisterFormClass();
  const int ppi = win32::PixelsPerInchOf(nullptr);
  auto* state = new FormState{.toolkit = &toolkit, .form = &form, .pixels_per_inch = ppi, .design_font = layout.Font};
  // CreateWindow takes outer bounds, frame included: the design's size at
  // this density, at the design's place.
  const TRect& outer = layout.Bounds;
  HWND window = CreateWindowExW(0, win32::kFormClass, Wide(layout.Caption).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer.Left, outer.Top,
                                ScaleToDensity(outer.Width, ppi), ScaleToDensity(outer.Height, ppi),
                                toolkit.application_window, nullptr, GetModuleHandleW(nullptr),
                                state);  // owned by the application's window, where there is one
  if (!window) {
    delete state;
    throw std::runtime_error("the window could not be created");
  }
  // The window's own monitor may have another density than the system's.
  if (const int own = win32::PixelsPerInchOf(window); own != ppi) {
    state->pixels_per_inch = own;
    SetWindowPos(window, nullptr, 0, 0, ScaleToDensity(outer.Width, own), ScaleToDensity(outer.Height, own),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  KeepOnItsMonitor(window);
  state->font = win32::CreateScaledFont(layout.Font, state->pixels_per_inch);
  return THandle(new TComponent::Handle{.window = window}, [](TComponent::Handle* handle) {
    if (IsWindow(handle->window)) DestroyWindow(handle->window);  // controls and menu with it
    delete handle;
  });
}

std::string FormCaption(const TForm& form) { return win32::WindowText(form.NativeHandle()->window); }

TRect FormBounds(const TForm& form) {
  RECT at;
  GetWindowRect(form.NativeHandle()->window, &at);
  return win32::ToRect(at);
}

bool FormVisible(const TForm& form) { return IsWindowVisible(form.NativeHandle()->window) != FALSE; }
void CloseForm(TForm& form) { SendMessageW(form.NativeHandle()->window, WM_CLOSE, 0, 0); }

// Tab and Shift+Tab follow the order of the windows: put it in tab order.
void SetTabOrder(TForm& form, const std::vector<TControl*>& order) {
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SetWindowPos((*it)->NativeHandle()->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  FormState& state = StateOfForm(form);
  if (!order.empty()) state.focus = state.first_in_tab_order = order.front()->NativeHandle()->window;
}

// A screen reader names a field by the text just before it in window order,
// and some look no further than the field's own name: both are the label's.
void LinkLabel(TForm& /*form*/, TLabel& label, TControl& control) {
  const HWND label_window = label.NativeHandle()->window;
  win32::NameByLabel(control.NativeHandle()->window, Wide(label.Caption()));
  const HWND before = GetWindow(control.NativeHandle()->window, GW_HWNDPREV);
  if (before == label_window) return;
  SetWindowPos(label_window, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

THandle CreateMenuBar(TForm& form, const std::string& /*name*/) {
  FormState& state = StateOfForm(form);
  state.menu_bar = CreateMenu();
  return std::make_shared<TComponent::Handle>(TComponent::Handle{.menu = state.menu_bar});
}

THandle CreateMenuItem(TForm& form, TMenuItem& item, TMenuItem* parent) {
  FormState& state = StateOfForm(form);
  const UINT id = state.next_command++;
  state.menu_commands[id] = &item;
  TComponent::Handle handle{.window = form.NativeHandle()->window, .id = id};
  const std::wstring caption = Wide(item.Caption());
  if (!parent) {
    handle.menu = CreatePopupMenu();
    AppendMenuW(state.menu_bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(handle.menu), caption.c_str());
  } else {
    const std::string shortcut = ShortCutToText(item.ShortCut());
    const std::wstring text = shortcut.empty() ? caption : caption + L"\t" + Wide(shortcut);
    AppendMenuW(parent->NativeHandle()->menu, MF_STRING, id, text.c_str());
  }
  if (const TShortCutKeys keys = DecodeShortCut(item.ShortCut()); keys.Key) {
    const BYTE flags = FVIRTKEY | (keys.Ctrl ? FCONTROL : 0) | (keys.Shift ? FSHIFT : 0) | (keys.Alt ? FALT : 0);
    state.shortcuts.push_back(ACCEL{flags, static_cast<WORD>(keys.Key), static_cast<WORD>(id)});
  }
  return std::make_shared<TComponent::Handle>(handle);
}

void FinishMenus(TForm& form) {
  FormState& state = StateOfForm(form);
  SetMenu(form.NativeHandle()->window, state.menu_bar);  // the window owns it from here
  if (!state.shortcuts.empty()) {
    state.accelerators = CreateAcceleratorTableW(state.shortcuts.data(), static_cast<int>(state.shortcuts.size()));
  }
}

// The menu's command, as choosing the item sends it.
void ClickMenuItem(TMenuItem& item) {
  SendMessageW(item.NativeHandle()->window, WM_COMMAND, MAKEWPARAM(item.NativeHandle()->id, 0), 0);
}

}  // namespace ludoria::backend
