// Ludoria's own start-up, ending at its first painted frame.
#include "application.h"
#include "quit_after_first_frame.h"
#include "startup.h"

int main() {
  ludoria::TApplication application;
  application.Initialize();  // StartUp's own first step; a second call does nothing
  QuitAfterFirstFrame probe;
  return ludoria::StartUp();
}
