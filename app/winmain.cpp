// The Windows entry: the GUI subsystem's WinMain. Its arguments (instance,
// command line, show state) are not read; the show state comes from the
// start-up information, as the application object reads it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ludoria::RunProgram(); }
