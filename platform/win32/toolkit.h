// What lives while the Win32 toolkit is up. The back end reaches it from the
// windows that need it (a form's state, the application window's user data),
// never from a global: the application object is the only one.
#pragma once

#include <exception>

#include "values.h"
#include "windows_api.h"

struct ludoria::TToolkit {
  TToolkit() = default;
  TToolkit(const TToolkit&) = delete;
  TToolkit& operator=(const TToolkit&) = delete;
  ~TToolkit() {
    if (application_window) DestroyWindow(application_window);
  }

  TCallback<void(std::exception_ptr)> on_uncaught;  // gets what a handler lets escape
  HWND application_window = nullptr;  // carries the task-bar button and owns the forms
  HWND main_window = nullptr;         // the main form's, from when it runs
};
