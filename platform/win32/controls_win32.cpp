// The controls on Win32: standard STATIC, EDIT and BUTTON windows.
#include "accessibility.h"
#include "edit_limit.h"
#include "handle.h"
#include "text.h"

namespace ludoria {


namespace {

HWND Window(const TComponent* component) { return component->NativeHandle()->window; }

}  // namespace

bool TControl::Visible() const { return (GetWindowLongW(Window(this), GWL_STYLE) & WS_VISIBLE) != 0; }
void TControl::SetVisible(bool visible) { ShowWindow(Window(this), visible ? SW_SHOW : SW_HIDE); }

TRect TControl::BoundsRect() const {
  RECT at;
  GetWindowRect(Window(this), &at);
  MapWindowPoints(HWND_DESKTOP, GetParent(Window(this)), reinterpret_cast<POINT*>(&at), 2);
  return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

std::string TLabel::Caption() const { return win32::WindowText(Window(this)); }
void TLabel::SetCaption(const std::string& caption) {
  SetWindowTextW(Window(this), win32::Wide(caption).c_str());
  win32::CaptionSet(Window(this));
}

std::string TEdit::Text() const { return win32::WindowText(Window(this)); }
void TEdit::SetText(const std::string& text) {
  // WM_SETTEXT ignores the typing limit; the field never holds more.
  SetWindowTextW(Window(this), win32::FitToField(Window(this), win32::Wide(text)).c_str());
}

// The native route: what Windows sends the form when the user clicks; an
// automatic check box has toggled by then.
void TButtonControl::Click() {
  const HWND window = Window(this);
  if ((GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
    SendMessageW(window, BM_SETCHECK, SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  }
  SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(NativeHandle()->id, BN_CLICKED),
               reinterpret_cast<LPARAM>(window));
}

std::string TButtonControl::Caption() const { return win32::WindowText(Window(this)); }
bool TCheckBox::Checked() const { return SendMessageW(Window(this), BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::string TMenuItem::Caption() const { return win32::Utf8(NativeHandle()->caption); }
TShortCut TMenuItem::ShortCut() const { return NativeHandle()->shortcut; }
// The menu's command, as choosing the item sends it.
void TMenuItem::Click() { SendMessageW(NativeHandle()->window, WM_COMMAND, MAKEWPARAM(NativeHandle()->id, 0), 0); }

}  // namespace ludoria
