// The entry: on Windows, Qt's entry-point library supplies WinMain and calls
// this, so one source serves both. The command line is not read.
#include "application.h"
#include "startup.h"

int main() {
  ludoria::TApplication application;  // torn down before static destruction
  return ludoria::StartUp();
}
