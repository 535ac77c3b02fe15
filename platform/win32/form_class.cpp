// The form window's procedure, one function per message: commands to
// handlers, colours, focus, the application's minimize and restore, density.
#include "form_class.h"

#include <exception>

#include "application_window.h"
#include "control_proc.h"
#include "form.h"
#include "placement.h"
#include "toolkit.h"

namespace ludoria::win32 {
namespace {

bool IsMainWindow(const FormState& state, HWND window) { return state.toolkit->main_window == window; }

// A control's notification goes to the control; a menu's or an accelerator's
// command to its item. IDOK from Enter, among others, is nothing.
LRESULT OnCommand(HWND window, FormState& state, WPARAM wparam, LPARAM lparam) {
  if (lparam != 0) {
    // Only the form's own controls: anyone may send a form WM_COMMAND.
    const HWND control = reinterpret_cast<HWND>(lparam);
    if (IsChild(window, control)) Notify(control, HIWORD(wparam));
  } else {
    const auto item = state.menu_commands.find(LOWORD(wparam));
    if (item != state.menu_commands.end()) item->second->Clicked();
  }
  return 0;
}

// The edit fields' colours for a filled static: readable under every theme,
// high contrast included.
LRESULT OnColorStatic(HWND window, WPARAM wparam, LPARAM lparam) {
  const HWND control = reinterpret_cast<HWND>(lparam);
  const ControlRecord* record = IsChild(window, control) ? FindRecord(control) : nullptr;
  if (!record || !record->filled) return DefWindowProcW(window, WM_CTLCOLORSTATIC, wparam, lparam);
  const HDC dc = reinterpret_cast<HDC>(wparam);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

// Leaving, the focus is remembered; coming back, it goes to the control
// chosen last, else the first in tab order.
LRESULT OnActivate(HWND window, FormState& state, WPARAM wparam, LPARAM lparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus && IsChild(window, focus)) state.focus = focus;
    return DefWindowProcW(window, WM_ACTIVATE, wparam, lparam);
  }
  const HWND focus = state.focus && IsWindowVisible(state.focus) ? state.focus : state.first_in_tab_order;
  if (focus) SetFocus(focus);
  return 0;
}

// The main window's minimize and restore are the application's.
LRESULT OnSysCommand(HWND window, FormState& state, WPARAM wparam, LPARAM lparam) {
  if (IsMainWindow(state, window)) {
    if ((wparam & 0xFFF0) == SC_MINIMIZE) {
      DefWindowProcW(window, WM_SYSCOMMAND, wparam, lparam);
      MinimizeApplication(*state.toolkit);
      return 0;
    }
    if ((wparam & 0xFFF0) == SC_RESTORE && IsIconic(window)) {
      RestoreApplication(*state.toolkit);
      return 0;
    }
  }
  return DefWindowProcW(window, WM_SYSCOMMAND, wparam, lparam);
}

// Closing the main window ends the loop.
LRESULT OnDestroy(HWND window, const FormState& state) {
  if (IsMainWindow(state, window)) PostQuitMessage(0);
  return DefWindowProcW(window, WM_DESTROY, 0, 0);
}

// The last message: the controls are gone, and so goes what was kept for them.
LRESULT OnNcDestroy(HWND window, FormState* state) {
  if (state->font) DeleteObject(state->font);
  if (state->accelerators) DestroyAcceleratorTable(state->accelerators);
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  delete state;
  return DefWindowProcW(window, WM_NCDESTROY, 0, 0);
}

LRESULT Dispatch(HWND window, FormState* state, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!state) return DefWindowProcW(window, message, wparam, lparam);  // before WM_NCCREATE
  switch (message) {
    case WM_COMMAND:
      return OnCommand(window, *state, wparam, lparam);
    case WM_CTLCOLORSTATIC:
      return OnColorStatic(window, wparam, lparam);
    case WM_ACTIVATE:
      return OnActivate(window, *state, wparam, lparam);
    case WM_SYSCOMMAND:
      return OnSysCommand(window, *state, wparam, lparam);
    case WM_DPICHANGED:  // moved to a monitor of another density
      ChangeDensity(window, LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_DESTROY:
      return OnDestroy(window, *state);
    case WM_NCDESTROY:
      return OnNcDestroy(window, state);
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  FormState* state = StateOf(window);
  TToolkit* toolkit = state ? state->toolkit : nullptr;  // still there if the message ends the state
  // No C++ exception may unwind through Windows: whatever a handler lets
  // escape goes to the toolkit's handler, and the loop goes on.
  try {
    return Dispatch(window, state, message, wparam, lparam);
  } catch (...) {
    if (toolkit && toolkit->on_uncaught) toolkit->on_uncaught(std::current_exception());
    return 0;
  }
}

}  // namespace

FormState* StateOf(HWND window) {
  return reinterpret_cast<FormState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HACCEL AcceleratorsOf(HWND window) {
  const FormState* state = StateOf(window);
  return state ? state->accelerators : nullptr;
}

void ChangeDensity(HWND window, int pixels_per_inch, const RECT* suggested) {
  FormState* state = StateOf(window);
  if (!state || pixels_per_inch <= 0) return;
  state->pixels_per_inch = pixels_per_inch;
  const HFONT previous = state->font;
  state->font = CreateScaledFont(state->design_font, pixels_per_inch);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ControlRecord* record = FindRecord(child)) Place(child, *record, pixels_per_inch, state->font);
  }
  DeleteObject(previous);  // no control uses it any more
  if (suggested) {
    SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void RegisterFormClass() {
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = FormProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(window_class.hInstance, L"MAINICON");
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kFormClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;
}

}  // namespace ludoria::win32
