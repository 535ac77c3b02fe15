// The application on the Win32 API: backend.h's application functions.
#include <vector>

#include "application_window.h"
#include "backend.h"
#include "form.h"
#include "form_class.h"
#include "handle.h"
#include "text.h"
#include "toolkit.h"

#include <commctrl.h>  // after windows.h, which handle.h brings

namespace ludoria {
namespace backend {

TShowState StartupShowState() {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  GetStartupInfoW(&info);
  if (info.dwFlags & STARTF_USESHOWWINDOW) {
    if (info.wShowWindow == SW_SHOWMAXIMIZED || info.wShowWindow == SW_MAXIMIZE) {
      return TShowState::Maximized;
    }
    if (info.wShowWindow == SW_SHOWMINNOACTIVE) return TShowState::MinimizedNoActivate;
  }
  return TShowState::Normal;
}

namespace {

struct DisabledWindows {
  HWND owner;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableUnlessOwner(HWND window, LPARAM data) {
  auto& disabled = *reinterpret_cast<DisabledWindows*>(data);
  if (window != disabled.owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled.windows.push_back(window);
  }
  return TRUE;
}

// Disables every shown, enabled top-level window of this thread but owner,
// and returns them so that they can be enabled again.
std::vector<HWND> DisableThreadWindowsBut(HWND owner) {
  DisabledWindows disabled{owner, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableUnlessOwner, reinterpret_cast<LPARAM>(&disabled));
  return disabled.windows;
}

}  // namespace

std::shared_ptr<TToolkit> StartToolkit(TCallback<void(std::exception_ptr)> on_uncaught) {
  auto toolkit = std::make_shared<TToolkit>();
  toolkit->on_uncaught = std::move(on_uncaught);
  // The buttons, check box and fields of the current common controls, which
  // the executable's manifest asks for.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  win32::RegisterFormClass();
  win32::CreateApplicationWindow(*toolkit);
  return toolkit;
}

// The name, version and icon are the executable's own resources on Windows.
void SetIdentity(const TApplicationIdentity& /*identity*/) {}

void RunMainForm(TToolkit& toolkit, TForm& form, const std::string& title, TShowState state) {
  HWND window = form.NativeHandle()->window;
  toolkit.main_window = window;
  // The task-bar button: the application's window, captioned with the title.
  if (HWND application = toolkit.application_window) {
    SetWindowTextW(application, win32::Wide(title).c_str());
    ShowWindow(application, state == TShowState::MinimizedNoActivate ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
  }
  switch (state) {
    case TShowState::Maximized:
      ShowWindow(window, SW_SHOWMAXIMIZED);
      break;
    case TShowState::MinimizedNoActivate:
      ShowWindow(window, SW_SHOWMINNOACTIVE);
      break;
    case TShowState::Normal:
      ShowWindow(window, SW_SHOWNORMAL);
      break;
  }
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsWindow(window)) {
      const HACCEL accelerators = win32::AcceleratorsOf(window);
      if (accelerators && TranslateAcceleratorW(window, accelerators, &message)) continue;
      // Tab and Shift+Tab between the controls, as in a dialog.
      if (IsDialogMessageW(window, &message)) continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

TModalResult ShowMessageBox(TForm* main_form, const std::string& text, const std::string& caption,
                            TMessageBoxIcon icon) {
  const HWND previously_active = GetActiveWindow();
  HWND owner = previously_active ? previously_active
               : main_form       ? main_form->NativeHandle()->window
                                 : nullptr;
  // MessageBoxW disables only its owner; the application's other windows,
  // the task-bar window among them, take no input meanwhile either.
  const std::vector<HWND> disabled = DisableThreadWindowsBut(owner);
  ::MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(caption).c_str(),
                MB_OK | (icon == TMessageBoxIcon::Stop ? MB_ICONSTOP : 0));
  for (HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (previously_active && IsWindow(previously_active)) SetActiveWindow(previously_active);
  return TModalResult::mrOk;
}

}  // namespace backend
}  // namespace ludoria
