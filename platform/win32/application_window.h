// The application's own window, as the class library had it: an unowned,
// zero-sized window captioned with the application's title. It carries the
// program's task-bar button, so the button reads the title while the main
// window's caption says more; the forms are owned by it.
#pragma once

#include "handle.h"

namespace ludoria::win32 {

// Creates the window once; nullptr before that.
HWND CreateApplicationWindow();
HWND ApplicationWindow();

}  // namespace ludoria::win32
