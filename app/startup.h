#pragma once

namespace ludoria {

// The program's start-up and event loop, as the windowed entry runs them:
// titles Application "Ludoria", creates Form1 as its main form, runs the loop
// until the window closes. Whatever escapes is shown in the exception box, as
// the application-wide handler shows it. Needs an Application to exist.
// Always returns 0.
int StartUp();

// The whole program, as each system's entry runs it: the application object,
// then StartUp. Always returns 0.
int RunProgram();

}  // namespace ludoria
