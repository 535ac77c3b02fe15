#include "startup.h"

#include <exception>

#include "application.h"
#include "dice.h"
#include "identity.h"

namespace ludoria {

int StartUp() {
  try {
    Application->Initialize();
    SetUpIdentity();
    Application->SetTitle("Ludoria");
    Application->CreateForm(Form1);
    Application->Run();
  } catch (...) {
    // The library's exceptions with their message, and anything else, out
    // of memory included, the same way: a start-up failure always ends in
    // the exception box and status 0, never in a crash.
    Application->ShowUncaught(std::current_exception());
  }
  return 0;
}

int RunProgram() {
  TApplication application;  // torn down before static destruction
  return StartUp();
}

}  // namespace ludoria
