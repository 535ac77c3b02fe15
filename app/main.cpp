// The entry on Linux (Windows has winmain.cpp). The command line is not read.
#include "application.h"
#include "startup.h"

int main() {
  ludoria::TApplication application;  // torn down before static destruction
  return ludoria::StartUp();
}
