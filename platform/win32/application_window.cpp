#include "application_window.h"

#include "application.h"
#include "form.h"
#include "handle.h"

namespace ludoria::win32 {
namespace {

HWND application_window = nullptr;

HWND MainWindow() {
  if (!Application || !Application->MainForm()) return nullptr;
  return Application->MainForm()->NativeHandle()->window;
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND main = MainWindow();
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_RESTORE && IsIconic(window)) {  // the task-bar button, pressed
        RestoreApplication();
        return 0;
      }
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
      application_window = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HWND CreateApplicationWindow() {
  if (application_window) return application_window;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = ApplicationProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hIcon = LoadIconW(window_class.hInstance, L"MAINICON");
  window_class.lpszClassName = L"LudoriaApplication";
  RegisterClassExW(&window_class);
  application_window = CreateWindowExW(
      0, window_class.lpszClassName, L"", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
      window_class.hInstance, nullptr);
  return application_window;
}

HWND ApplicationWindow() { return application_window; }

void MinimizeApplication() {
  if (!application_window) return;
  ShowWindow(application_window, SW_MINIMIZE);
  // Nothing of a minimized application keeps the foreground.
  const HWND main = MainWindow();
  if (main && GetForegroundWindow() == main) SetForegroundWindow(GetDesktopWindow());
}

void RestoreApplication() {
  if (application_window && IsIconic(application_window)) ShowWindow(application_window, SW_RESTORE);
  const HWND main = MainWindow();
  if (!main) return;
  ShowWindow(main, IsIconic(main) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(main);
  SetActiveWindow(main);
}

}  // namespace ludoria::win32
