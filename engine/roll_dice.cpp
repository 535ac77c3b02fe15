#include "roll_dice.h"

#include <cstdint>
#include <limits>

#include "draw_remainder.h"
#include "exceptions.h"
#include "whole_number.h"

namespace ludoria {
namespace {

constexpr std::int64_t kLargestWhole = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kSmallestWhole = std::numeric_limits<std::int32_t>::min();

std::int32_t CheckedWhole(std::int64_t value) {
  if (value < kSmallestWhole || value > kLargestWhole) throw EIntOverflow();
  return static_cast<std::int32_t>(value);
}

// The first die is drawn before count is compared, and before a side count of
// 0 is found to have no remainder. Dice only ever add, so the running total
// can only leave the range upwards.
std::int32_t SumDice(TRandomSource& rng, std::int32_t sides, std::int32_t count) {
  const std::int32_t first = rng.Next();
  if (sides == 0) throw EDivByZero();
  const TDrawRemainder rem(sides);
  std::int64_t total = rem(first) + 1;
  for (std::int32_t drawn = 1; drawn < count; ++drawn) {
    total += rem(rng.Next()) + 1;
    if (total > kLargestWhole) throw EIntOverflow();
  }
  return static_cast<std::int32_t>(total);
}

}  // namespace

TRollOutcome RollDice(TRandomSource& rng, std::string_view sides_text,
                      std::string_view dice_text,
                      std::string_view bonus_text) noexcept {
  try {
    const std::int32_t sides = StrToInt(sides_text);
    const std::int32_t count = StrToInt(dice_text);
    const std::int32_t bonus = StrToInt(bonus_text);
    const std::int32_t dice = SumDice(rng, sides, count);
    return IntToStr(CheckedWhole(std::int64_t{dice} + bonus));
  } catch (...) {
    return kRefusal;
  }
}

}  // namespace ludoria
