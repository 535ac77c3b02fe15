// The controls on Win32: standard STATIC, EDIT and BUTTON windows.
#include "handle.h"

namespace ludoria {

namespace win32 {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

}  // namespace win32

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
}

std::string TEdit::Text() const { return win32::WindowText(Window(this)); }
void TEdit::SetText(const std::string& text) {
  // WM_SETTEXT ignores the typing limit; the field never holds more.
  std::wstring wide = win32::Wide(text);
  const auto limit = static_cast<std::size_t>(SendMessageW(Window(this), EM_GETLIMITTEXT, 0, 0));
  if (wide.size() > limit) wide.resize(limit);
  SetWindowTextW(Window(this), wide.c_str());
}

std::string TCheckBox::Caption() const { return win32::WindowText(Window(this)); }
bool TCheckBox::Checked() const { return SendMessageW(Window(this), BM_GETCHECK, 0, 0) == BST_CHECKED; }
void TCheckBox::Click() {
  SendMessageW(Window(this), BM_SETCHECK, Checked() ? BST_UNCHECKED : BST_CHECKED, 0);
  if (OnClick) OnClick(this);
}

std::string TButton::Caption() const { return win32::WindowText(Window(this)); }
void TButton::Click() {
  if (OnClick) OnClick(this);
}

std::string TMenuItem::Caption() const { return win32::Utf8(NativeHandle()->caption); }
TShortCut TMenuItem::ShortCut() const { return NativeHandle()->shortcut; }
void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

}  // namespace ludoria
