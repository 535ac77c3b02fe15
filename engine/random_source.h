// The program's one source of randomness: a 32-bit linear congruential
// generator whose draws are bits 16..30 of the state.
#pragma once

#include <cstdint>

namespace ludoria {

// Calendar time in whole seconds since 1970-01-01 00:00:00 UTC, as unsigned
// 32-bit. Replaceable so that tests can pin the time.
using CalendarClock = std::uint32_t (*)();

// Reads the system's calendar clock.
std::uint32_t SystemCalendarClock();

class TRandomSource {
 public:
  static constexpr std::uint32_t kMultiplier = 0x015A4E35;  // 22695477
  static constexpr std::uint32_t kIncrement = 1;
  static constexpr std::int32_t kLargestDraw = 0x7FFF;

  constexpr explicit TRandomSource(CalendarClock clock = SystemCalendarClock) noexcept
      : clock_(clock) {}

  // The state becomes exactly value.
  void Seed(std::uint32_t value) noexcept { state_ = value; }

  // Advances the state once (modulo 2^32) and returns a draw in 0..32767.
  std::int32_t Next() noexcept {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<std::int32_t>(state_ >> 16) & kLargestDraw;
  }

  // Seeds with the clock's reading, unmixed: two calls within one second set
  // the same state. Propagates whatever the clock throws.
  void SeedFromClock() { Seed(clock_()); }

  void SetClock(CalendarClock clock) noexcept { clock_ = clock; }

 private:
  CalendarClock clock_;
  std::uint32_t state_ = 0;
};

// The generator that the main window seeds and rolls from.
extern TRandomSource RandomSource;

}  // namespace ludoria
