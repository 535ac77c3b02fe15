#include "random_source.h"

#include <chrono>

namespace ludoria {

std::uint32_t SystemCalendarClock() {
  // system_clock counts Unix time (since C++20), so whole seconds since 1970.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

constinit TRandomSource RandomSource;

}  // namespace ludoria
