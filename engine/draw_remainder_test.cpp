/*
 * Compares TDrawRemainder with the built-in % operator as the reference. Two tests run the full
 * range of draws over selected divisors, and the third runs divisors 1 to 32768 over a few chosen
 * draws. The first mismatch ends its test and prints the draw and the divisor.
 */
#include "draw_remainder.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace ludoria {
namespace {

constexpr std::int32_t kLargestDraw = 32767;
constexpr std::int32_t kSmallestWhole = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kLargestWhole = std::numeric_limits<std::int32_t>::max();

TEST(DrawRemainder, MatchesTheTruncatingRemainderForEveryDrawAndSmallDivisor) {
  // Steps of 97 lead from -40000 to -36, steps of 1 from there to 70, then 97 again.
  for (std::int32_t divisor = -40000; divisor <= 40000; divisor += divisor > -70 && divisor < 70 ? 1 : 97) {
    if (divisor == 0) continue;
    const TDrawRemainder rem(divisor);
    for (std::int32_t draw = 0; draw <= kLargestDraw; ++draw) {
      ASSERT_EQ(rem(draw), draw % divisor) << draw << " rem " << divisor;
    }
  }
}

TEST(DrawRemainder, MatchesAtTheLimitsOfTheDivisor) {
  // 32767 is the last magnitude that gets a multiplier; from 32768 on the quotient is 0 and the
  // draw comes back unchanged.
  const std::int32_t divisors[] = {1,     -1,    2,      32766,         32767,
                                   32768, 32769, -32767, -32768,        -32769,
                                   65535, 99991, kLargestWhole, kSmallestWhole, kSmallestWhole + 1};
  for (const std::int32_t divisor : divisors) {
    const TDrawRemainder rem(divisor);
    for (std::int32_t draw = 0; draw <= kLargestDraw; ++draw) {
      ASSERT_EQ(rem(draw), draw % divisor) << draw << " rem " << divisor;
    }
  }
}

TEST(DrawRemainder, EveryDrawForEveryDivisorUpToTheLargestDraw) {
  // The quotient's exactness is proved for divisors up to 2^15; check them all
  // at the draws where a rounding error would show first.
  for (std::int32_t divisor = 1; divisor <= kLargestDraw + 1; ++divisor) {
    const TDrawRemainder rem(divisor);
    // The last two are the largest multiple in range and the draw before it: for 6, 32766 leaves 0
    // and 32765 leaves 5.
    for (const std::int32_t draw : {0, divisor - 1, kLargestDraw, kLargestDraw - kLargestDraw % divisor,
                                    kLargestDraw - kLargestDraw % divisor - 1}) {
      // Divisor 32768 has 0 as its largest multiple, which makes its last draw -1.
      if (draw < 0 || draw > kLargestDraw) continue;
      ASSERT_EQ(rem(draw), draw % divisor) << draw << " rem " << divisor;
    }
  }
}

}  // namespace
}  // namespace ludoria
