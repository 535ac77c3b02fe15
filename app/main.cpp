// The entry on Linux (Windows has winmain.cpp). The command line is not read.
#include "startup.h"

int main() { return ludoria::RunProgram(); }
