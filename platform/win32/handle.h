// What a component's handle is on Win32: the window or menu behind it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef MessageBox  // windows.h would rename the application object's member

#include <string>

#include "controls.h"

struct ludoria::TComponent::Handle {
  HWND window = nullptr;     // controls and forms
  HMENU menu = nullptr;      // the menu bar; a submenu's popup
  UINT id = 0;               // the command a control or menu item sends
  std::wstring caption{};    // a menu item's caption, without its shortcut text
  TShortCut shortcut = 0;
};

namespace ludoria::win32 {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// The text of a window, as UTF-8.
std::string WindowText(HWND window);

}  // namespace ludoria::win32
