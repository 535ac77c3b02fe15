#include "roll_dice.h"

#include <cstdint>
#include <limits>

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

// Dice only ever add, so the running total can only leave the range upwards.
std::int32_t SumDice(TRandomSource& rng, std::int32_t sides, std::int32_t count) {
  std::int64_t total = 0;
  std::int32_t drawn = 0;
  do {
    const std::int32_t draw = rng.Next();
    if (sides == 0) throw EDivByZero();
    total += draw % sides + 1;
    if (total > kLargestWhole) throw EIntOverflow();
    ++drawn;
  } while (drawn < count);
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
