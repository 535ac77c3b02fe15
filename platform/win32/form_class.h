// The form window class on Win32: its registration, its window procedure and
// the state that the procedure keeps beside each form. Each control's own
// state is in its record (control_record.h).
#pragma once

#include <map>
#include <vector>

#include "layout.h"
#include "windows_api.h"

namespace ludoria {
class TForm;
class TMenuItem;
}

namespace ludoria::win32 {

inline constexpr wchar_t kFormClass[] = L"LudoriaForm";
inline constexpr UINT kFirstCommand = 100;  // clear of IDOK and IDCANCEL, which Enter and Escape send

// Registers the form window class once; the icon is the program's MAINICON
// where the executable carries one.
void RegisterFormClass();

// What the window procedure keeps beside the form.
struct FormState {
  TToolkit* toolkit = nullptr;  // the handler for escaped exceptions, the main window
  TForm* form = nullptr;
  int pixels_per_inch = 96;     // what the design is scaled to
  TFont design_font{};
  HFONT font = nullptr;         // the form's, for controls without their own; released with the window
  HWND focus = nullptr;         // the control to give the focus back to on activation
  HWND first_in_tab_order = nullptr;
  UINT next_command = kFirstCommand;
  std::map<UINT, TMenuItem*> menu_commands{};  // what each menu command chooses
  HMENU menu_bar = nullptr;
  std::vector<ACCEL> shortcuts{};
  HACCEL accelerators = nullptr;
};

FormState* StateOf(HWND window);

// The main form's accelerators, for the message loop.
HACCEL AcceleratorsOf(HWND window);

// Scales the form and each of its controls to pixels_per_inch, and gives the
// window the outer bounds suggested (by WM_DPICHANGED), when there are any.
void ChangeDensity(HWND window, int pixels_per_inch, const RECT* suggested);

}  // namespace ludoria::win32
