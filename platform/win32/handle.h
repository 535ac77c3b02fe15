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

#include <functional>
#include <string>

#include "controls.h"

struct ludoria::TComponent::Handle {
  HWND window = nullptr;     // controls and forms; a menu item's form, which gets its command
  HMENU menu = nullptr;      // the menu bar; a submenu's popup
  UINT id = 0;               // the command a control or menu item sends
  std::function<void()> clicked{};  // what its command does: the component's Clicked()
  std::wstring caption{};    // a menu item's caption, without its shortcut text
  TShortCut shortcut = 0;
};
