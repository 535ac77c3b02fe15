// What a component's handle is on Win32: the window or menu behind it. What
// a control does with its messages lives in its record (control_record.h).
#pragma once

#include "values.h"
#include "windows_api.h"

struct ludoria::TNativeHandle {
  HWND window = nullptr;  // controls and forms; a menu item's form, which gets its command
  HMENU menu = nullptr;   // the menu bar; a submenu's popup
  UINT id = 0;            // the command a control or menu item sends
};
