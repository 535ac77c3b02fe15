// The native window behind a form on Win32: its class, procedure and what
// the procedure needs to reach the form.
#pragma once

#include <vector>

#include "handle.h"

namespace ludoria {
class TForm;
}

namespace ludoria::win32 {

inline constexpr wchar_t kFormClass[] = L"LudoriaForm";

// Registers the form window class once; the icon is the program's MAINICON
// where the executable carries one.
void RegisterFormClass();

// What the window procedure keeps beside the form.
struct FormState {
  TForm* form = nullptr;
  HACCEL accelerators = nullptr;
  std::vector<HFONT> fonts{};  // released with the window
  HWND focus = nullptr;      // the control to give the focus back to on activation
  HWND first_in_tab_order = nullptr;
  HWND filled = nullptr;     // the control drawn in the edit fields' colours
};

FormState* StateOf(HWND window);

// The main form's accelerators, for the message loop.
HACCEL AcceleratorsOf(HWND window);

}  // namespace ludoria::win32
