// The form window class on Win32: its registration, its window procedure and
// the state that the procedure keeps beside each form.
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

// A control as designed, to place again when the density changes.
struct PlacedControl {
  HWND control;
  TControlLayout design;
};

// What the window procedure keeps beside the form.
struct FormState {
  TForm* form = nullptr;
  int pixels_per_inch = 96;    // what the design is scaled to
  TFont design_font{};
  std::vector<PlacedControl> placed{};
  HFONT font = nullptr;        // the form's, for controls without their own
  std::vector<HFONT> fonts{};  // every font made for the form, released with the window
  HWND focus = nullptr;        // the control to give the focus back to on activation
  HWND first_in_tab_order = nullptr;
  std::vector<HWND> filled{};  // controls drawn in the edit fields' colours
  UINT next_command = kFirstCommand;
  std::map<UINT, TMenuItem*> menu_commands{};  // what each menu command chooses
  HMENU menu_bar = nullptr;
  std::vector<ACCEL> shortcuts{};
  HACCEL accelerators = nullptr;
};

FormState* StateOf(HWND window);

// The main form's accelerators, for the message loop.
HACCEL AcceleratorsOf(HWND window);

}  // namespace ludoria::win32
