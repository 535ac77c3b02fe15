/*
 * Keeps the window behind the task-bar button in step with the main window. The toolkit travels in
 * the window's user data, and the procedure reads main_window from it afresh at each message, so
 * the main window can be set after this one is created. Minimize and close requests are handed to
 * the main window, while a restore goes through RestoreApplication, which acts on both windows.
 */
#include "application_window.h"

#include "toolkit.h"

namespace ludoria::win32 {
namespace {

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null for messages that come before WM_NCCREATE and after WM_NCDESTROY; both get the default
  // handling.
  const auto* toolkit = reinterpret_cast<const TToolkit*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!toolkit) return DefWindowProcW(window, message, wparam, lparam);
  const HWND main = toolkit->main_window;
  switch (message) {
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wparam itself, so they are masked off before
      // comparing: 0xF122 still reads as SC_RESTORE, 0xF120.
      if ((wparam & 0xFFF0) == SC_RESTORE && IsIconic(window)) {  // the task-bar button, pressed
        RestoreApplication(*toolkit);
        return 0;
      }
      // With the main window already minimized, the command falls through to the default, which
      // minimizes this window.
      if ((wparam & 0xFFF0) == SC_MINIMIZE && main && !IsIconic(main)) {
        SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
      }
      if ((wparam & 0xFFF0) == SC_CLOSE) {  // Close on the task bar's menu
        if (main && IsWindowEnabled(window)) PostMessageW(main, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // Chosen on the task bar: the main window takes the activation.
      if (LOWORD(wparam) != WA_INACTIVE && main && IsWindowVisible(main) && IsWindowEnabled(main)) {
        if (IsIconic(main)) ShowWindow(main, SW_RESTORE);
        SetActiveWindow(main);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Disabled, a modal box is up: the program does not end beneath it.
      if (main && IsWindowEnabled(window)) PostMessageW(main, WM_CLOSE, 0, 0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HWND CreateApplicationWindow(TToolkit& toolkit) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = ApplicationProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hIcon = LoadIconW(window_class.hInstance, L"MAINICON");
  window_class.lpszClassName = L"LudoriaApplication";
  RegisterClassExW(&window_class);  // once a process: later calls fail, and the class stands
  // Made without WS_VISIBLE, so no button shows until RunMainForm shows the window. The last
  // argument is what WM_NCCREATE reads back as lpCreateParams.
  toolkit.application_window = CreateWindowExW(
      0, window_class.lpszClassName, L"", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
      window_class.hInstance, &toolkit);
  return toolkit.application_window;
}

void MinimizeApplication(const TToolkit& toolkit) {
  if (!toolkit.application_window) return;
  ShowWindow(toolkit.application_window, SW_MINIMIZE);
  // Nothing of a minimized application keeps the foreground.
  if (toolkit.main_window && GetForegroundWindow() == toolkit.main_window) SetForegroundWindow(GetDesktopWindow());
}

void RestoreApplication(const TToolkit& toolkit) {
  const HWND application = toolkit.application_window;
  // Restoring this window can activate it, and the WM_ACTIVATE case may then restore the main
  // window. IsIconic(main) is therefore asked only afterwards, and the main window is activated
  // last.
  if (application && IsIconic(application)) ShowWindow(application, SW_RESTORE);
  const HWND main = toolkit.main_window;
  if (!main) return;
  ShowWindow(main, IsIconic(main) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(main);
  SetActiveWindow(main);
}

}  // namespace ludoria::win32
