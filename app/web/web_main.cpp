// The entry in the browser. The page's event loop outlives main, so the
// application object, and the forms it owns, live as long as the page.
#include "application.h"
#include "startup.h"

int main() {
  static ludoria::TApplication application;
  return ludoria::StartUp();
}
