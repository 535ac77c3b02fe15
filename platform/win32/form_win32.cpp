// The Win32 back end of forms: the native calls behind backend.h, and what a
// form answers. Standard STATIC, EDIT and BUTTON controls, a menu bar with an
// accelerator table.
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
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "accessibility.h"
#include "application_window.h"
#include "backend.h"
#include "density.h"
#include "edit_limit.h"
#include "form_class.h"
#include "placement.h"
#include "text.h"

namespace ludoria {
namespace {

using win32::FormState;
using win32::Wide;

FormState& StateOfForm(const TForm& form) { return *win32::StateOf(form.NativeHandle()->window); }

HWND CreateControlWindow(const TControlLayout& item, HWND parent, UINT id) {
  DWORD style = WS_CHILD | (item.Visible ? WS_VISIBLE : 0);
  DWORD ex_style = 0;
  const wchar_t* window_class = L"STATIC";
  switch (item.Kind) {
    case TControlKind::Label:
      style |= SS_NOPREFIX | (item.Alignment == TAlignment::taRightJustify ? SS_RIGHT
                              : item.Alignment == TAlignment::taCenter     ? SS_CENTER
                                                                           : SS_LEFT);
      break;
    case TControlKind::Edit:
      window_class = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case TControlKind::CheckBox:
      window_class = L"BUTTON";
      style |= WS_TABSTOP | BS_AUTOCHECKBOX;
      break;
    case TControlKind::Button:
      window_class = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;  // not BS_DEFPUSHBUTTON: Enter does not press it
      break;
  }
  const TRect& at = item.Bounds;
  HWND window = CreateWindowExW(ex_style, window_class, Wide(item.Caption).c_str(), style, at.Left, at.Top,
                                at.Width, at.Height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) throw std::runtime_error("a control could not be created");
  if (item.MaxLength > 0) win32::LimitCharacters(window, item.MaxLength);
  return window;
}

// "Ctrl+R" and the like, as a menu shows a shortcut beside its item.
std::wstring ShortCutText(TShortCut code) {
  std::wstring text;
  if (code & scCtrl) text += L"Ctrl+";
  if (code & scShift) text += L"Shift+";
  if (code & scAlt) text += L"Alt+";
  text += static_cast<wchar_t>(code & 0xFF);
  return text;
}

}  // namespace

namespace backend {

THandle CreateFormWindow(TForm& form, const TFormLayout& layout) {
  win32::RegisterFormClass();
  const int ppi = win32::PixelsPerInchOf(nullptr);
  auto* state = new FormState{.form = &form, .pixels_per_inch = ppi, .design_font = layout.Font};
  // CreateWindow takes outer bounds, frame included: the design's size at
  // this density, at the design's place.
  const TRect& outer = layout.Bounds;
  HWND window = CreateWindowExW(0, win32::kFormClass, Wide(layout.Caption).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer.Left, outer.Top,
                                ScaleToDensity(outer.Width, ppi), ScaleToDensity(outer.Height, ppi),
                                win32::ApplicationWindow(), nullptr, GetModuleHandleW(nullptr),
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
  state->font = win32::CreateScaledFont(layout.Font, *state);
  return THandle(new TComponent::Handle{.window = window}, [](TComponent::Handle* handle) {
    if (IsWindow(handle->window)) DestroyWindow(handle->window);  // controls and menu with it
    delete handle;
  });
}

THandle CreateControl(TForm& form, const TControlLayout& item, TButtonControl* clickable) {
  FormState& state = StateOfForm(form);
  const UINT id = state.next_command++;
  HWND control = CreateControlWindow(item, form.NativeHandle()->window, id);
  win32::Place(control, item, state);
  if (!item.AccessibleName.empty()) win32::SetAccessibleName(control, Wide(item.AccessibleName));
  if (!item.AccessibleDescription.empty()) win32::SetAccessibleDescription(control, Wide(item.AccessibleDescription));
  if (item.Announced) win32::MakeLive(control);
  if (item.Color == TColor::clWindow) state.filled.push_back(control);
  TComponent::Handle handle{.window = control, .id = id};
  if (clickable) handle.clicked = [clickable] { clickable->Clicked(); };
  return std::make_shared<TComponent::Handle>(std::move(handle));
}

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

THandle CreateMenuItem(TForm& form, const TMenuItemLayout& layout, TMenuItem& item, TMenuItem* parent) {
  FormState& state = StateOfForm(form);
  const UINT id = state.next_command++;
  TComponent::Handle handle{.window = form.NativeHandle()->window, .id = id,
                            .clicked = [&item] { item.Clicked(); }, .caption = Wide(layout.Caption),
                            .shortcut = layout.ShortCut};
  if (!parent) {
    handle.menu = CreatePopupMenu();
    AppendMenuW(state.menu_bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(handle.menu),
                handle.caption.c_str());
  } else {
    std::wstring text = handle.caption;
    if (layout.ShortCut) text += L"\t" + ShortCutText(layout.ShortCut);
    AppendMenuW(parent->NativeHandle()->menu, MF_STRING, id, text.c_str());
  }
  if (layout.ShortCut) {
    BYTE flags = FVIRTKEY;
    if (layout.ShortCut & scCtrl) flags |= FCONTROL;
    if (layout.ShortCut & scShift) flags |= FSHIFT;
    if (layout.ShortCut & scAlt) flags |= FALT;
    state.shortcuts.push_back(ACCEL{flags, static_cast<WORD>(layout.ShortCut & 0xFF), static_cast<WORD>(id)});
  }
  return std::make_shared<TComponent::Handle>(std::move(handle));
}

void FinishMenus(TForm& form) {
  FormState& state = StateOfForm(form);
  SetMenu(form.NativeHandle()->window, state.menu_bar);  // the window owns it from here
  if (!state.shortcuts.empty()) {
    state.accelerators = CreateAcceleratorTableW(state.shortcuts.data(), static_cast<int>(state.shortcuts.size()));
  }
}

}  // namespace backend

std::string TForm::Caption() const { return win32::WindowText(handle_->window); }

TRect TForm::BoundsRect() const {
  RECT at;
  GetWindowRect(handle_->window, &at);
  return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

bool TForm::Visible() const { return IsWindowVisible(handle_->window) != FALSE; }
void TForm::Close() { SendMessageW(handle_->window, WM_CLOSE, 0, 0); }

namespace backend {

bool HasFocus(const TControl& control) { return control.NativeHandle()->window == GetFocus(); }

}  // namespace backend

}  // namespace ludoria
