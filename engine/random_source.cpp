#include "random_source.h"

#include <ctime>

namespace ludoria {

std::uint32_t SystemCalendarClock() {
  // Whole seconds since 1970 on every target (POSIX, Windows, the page's
  // Date.now). Not system_clock: its error path brings all of printf into
  // the page's module.
  return static_cast<std::uint32_t>(std::time(nullptr));
}

constinit TRandomSource RandomSource;

}  // namespace ludoria
