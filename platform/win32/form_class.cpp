// The form window's procedure: commands to handlers, focus, colours.
#include "form_class.h"

#include <algorithm>
#include <exception>

#include "application.h"
#include "application_window.h"
#include "control_record.h"
#include "form.h"
#include "placement.h"

namespace ludoria::win32 {
namespace {

LRESULT Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  FormState* state = StateOf(window);
  switch (message) {
    case WM_COMMAND:
      // A control's notification goes to the control; a menu's or an
      // accelerator's command to its item. IDOK from Enter, among others,
      // is nothing.
      if (lparam != 0) {
        // Only the form's own controls: anyone may send a form WM_COMMAND.
        const HWND control = reinterpret_cast<HWND>(lparam);
        if (IsChild(window, control)) Notify(control, HIWORD(wparam));
      } else if (state) {
        const auto item = state->menu_commands.find(LOWORD(wparam));
        if (item != state->menu_commands.end()) item->second->Clicked();
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      if (state && std::ranges::find(state->filled, reinterpret_cast<HWND>(lparam)) != state->filled.end()) {
        // The edit fields' colours: readable under every theme, high contrast included.
        const HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_ACTIVATE:
      if (!state) break;
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) state->focus = focus;
      } else {
        // The control chosen last, else the first in tab order.
        HWND focus = state->focus && IsWindowVisible(state->focus) ? state->focus : state->first_in_tab_order;
        if (focus) SetFocus(focus);
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // The main window's minimize and restore are the application's.
      if (state && Application && Application->MainForm() == state->form) {
        if ((wparam & 0xFFF0) == SC_MINIMIZE) {
          DefWindowProcW(window, message, wparam, lparam);
          MinimizeApplication();
          return 0;
        }
        if ((wparam & 0xFFF0) == SC_RESTORE && IsIconic(window)) {
          RestoreApplication();
          return 0;
        }
      }
      break;
    case WM_DPICHANGED:  // moved to a monitor of another density
      ChangeDensity(window, LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_DESTROY:
      if (state && Application && Application->MainForm() == state->form) PostQuitMessage(0);
      break;
    case WM_NCDESTROY:
      if (state) {
        for (HFONT font : state->fonts) DeleteObject(font);
        if (state->accelerators) DestroyAcceleratorTable(state->accelerators);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete state;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // No C++ exception may unwind through Windows: whatever a handler lets
  // escape is shown by the application-wide handler, and the loop goes on.
  try {
    return Dispatch(window, message, wparam, lparam);
  } catch (...) {
    if (Application) Application->ShowUncaught(std::current_exception());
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
