// The application's own window, as the class library had it: an unowned,
// zero-sized window captioned with the application's title. It carries the
// program's task-bar button, so the button reads the title while the main
// window's caption says more; the forms are owned by it.
#pragma once

#include "values.h"
#include "windows_api.h"

namespace ludoria::win32 {

// Creates the window, keeping toolkit in its user data, and records it in
// toolkit.application_window; the toolkit destroys it.
HWND CreateApplicationWindow(TToolkit& toolkit);

// Minimizing the main window minimizes the application: the task-bar
// window too, so that its button shows it minimized. The main window is
// minimized first; the caller lets the system do that.
void MinimizeApplication(const TToolkit& toolkit);

// Restores the task-bar window and the main window, and activates the main
// window, as choosing the task-bar button does.
void RestoreApplication(const TToolkit& toolkit);

}  // namespace ludoria::win32
