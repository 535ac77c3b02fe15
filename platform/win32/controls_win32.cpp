// The Win32 back end of controls: backend.h's control functions. Standard
// STATIC, EDIT and BUTTON windows, each with its record (control_record.h).
#include <stdexcept>

#include "accessibility.h"
#include "backend.h"
#include "control_proc.h"
#include "density.h"
#include "edit_limit.h"
#include "form.h"
#include "form_class.h"
#include "handle.h"
#include "placement.h"
#include "text.h"

namespace ludoria::backend {
namespace {

HWND Window(const TComponent& component) { return component.NativeHandle()->window; }

// An automatic check box, clicked, toggles before it notifies.
void ToggleCheckBox(HWND check_box) {
  const bool checked = SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
  SendMessageW(check_box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
}

// A control window of its kind, with its record, placed at the form's
// density, with what every kind honours alike.
THandle Created(TForm& form, const TControlLayout& item, const win32::NativeKind& kind,
                TButtonControl* clicked = nullptr) {
  win32::FormState& state = *win32::StateOf(form.NativeHandle()->window);
  const UINT id = state.next_command++;
  const DWORD style = kind.style | WS_CHILD | (item.Visible ? WS_VISIBLE : 0);
  // At its place at the form's density: Place then moves it only to fit a caption.
  const TRect at = ScaleToDensity(item.Bounds, state.pixels_per_inch);
  HWND control = CreateWindowExW(kind.ex_style, kind.window_class, win32::Wide(item.Caption).c_str(), style,
                                 at.Left, at.Top, at.Width, at.Height, form.NativeHandle()->window,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr),
                                 nullptr);
  if (!control) throw std::runtime_error("a control could not be created");
  win32::ControlRecord& record = win32::AttachRecord(control);
  record.kind = kind;
  record.design = item;
  record.filled = item.Color == TColor::clWindow;
  record.clicked = clicked;
  if (!item.AccessibleName.empty()) record.accessible.name = win32::Wide(item.AccessibleName);
  if (!item.AccessibleDescription.empty()) record.accessible.description = win32::Wide(item.AccessibleDescription);
  win32::Place(control, record, state.pixels_per_inch, state.font);
  return std::make_shared<TComponent::Handle>(TComponent::Handle{.window = control, .id = id});
}

}  // namespace

THandle CreateLabel(TForm& form, const TControlLayout& item, TLabel& /*label*/) {
  const DWORD alignment = item.Alignment == TAlignment::taRightJustify ? SS_RIGHT
                          : item.Alignment == TAlignment::taCenter     ? SS_CENTER
                                                                       : SS_LEFT;
  THandle handle = Created(form, item, {.window_class = L"STATIC", .style = SS_NOPREFIX | alignment});
  if (item.Announced) win32::MakeLive(handle->window);
  return handle;
}

THandle CreateEdit(TForm& form, const TControlLayout& item, TEdit& /*edit*/) {
  THandle handle = Created(
      form, item, {.window_class = L"EDIT", .style = WS_TABSTOP | ES_AUTOHSCROLL, .ex_style = WS_EX_CLIENTEDGE});
  if (item.MaxLength > 0) win32::LimitCharacters(handle->window, item.MaxLength);
  return handle;
}

THandle CreateCheckBox(TForm& form, const TControlLayout& item, TCheckBox& check_box) {
  const win32::NativeKind kind{.window_class = L"BUTTON", .style = WS_TABSTOP | BS_AUTOCHECKBOX,
                               .box_beside_caption = true, .toggle = ToggleCheckBox};
  return Created(form, item, kind, &check_box);
}

THandle CreateButton(TForm& form, const TControlLayout& item, TButton& button) {
  // Not BS_DEFPUSHBUTTON: Enter does not press it.
  return Created(form, item, {.window_class = L"BUTTON", .style = WS_TABSTOP | BS_PUSHBUTTON}, &button);
}

bool ControlVisible(const TControl& control) { return (GetWindowLongW(Window(control), GWL_STYLE) & WS_VISIBLE) != 0; }
void SetControlVisible(TControl& control, bool visible) { ShowWindow(Window(control), visible ? SW_SHOW : SW_HIDE); }

TRect ControlBounds(const TControl& control) { return win32::BoundsInParent(Window(control)); }

bool HasFocus(const TControl& control) { return Window(control) == GetFocus(); }

std::string ControlText(const TControl& control) { return win32::WindowText(Window(control)); }
void SetControlText(TControl& control, const std::string& text) {
  SetWindowTextW(Window(control), win32::Wide(text).c_str());
}

void Announce(TLabel& label) { win32::Announce(Window(label)); }

// The native route: what Windows sends the form when the user clicks, after
// the kind has done what a click does to it (a check box toggles).
void ClickButton(TButtonControl& control) {
  const HWND window = Window(control);
  if (const win32::ControlRecord* record = win32::FindRecord(window); record && record->kind.toggle) {
    record->kind.toggle(window);
  }
  SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(control.NativeHandle()->id, BN_CLICKED),
               reinterpret_cast<LPARAM>(window));
}

bool Checked(const TButtonControl& control) { return SendMessageW(Window(control), BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace ludoria::backend
