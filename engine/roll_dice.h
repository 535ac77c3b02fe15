// The Roll command: three field texts in, a total text or the refusal out.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "random_source.h"

namespace ludoria {

// What a refused roll shows: always the same box, whichever text was wrong.
struct TRefusal {
  std::string_view text;
  std::string_view caption;
  friend bool operator==(const TRefusal&, const TRefusal&) = default;
};
inline constexpr TRefusal kRefusal{"Enter Whole Numbers Only Please...",
                                   "Invalid Data Entered"};

// The total text (IntToStr of the dice plus the bonus), or the refusal.
using TRollOutcome = std::variant<std::string, TRefusal>;

// Reads sides, count and bonus with StrToInt, in that order, then draws one
// die per count from rng, each die being (draw rem sides) + 1, so a negative
// side count rolls like its absolute value. The first die is drawn before
// count is compared: a count below 1 rolls exactly one die.
// Refuses when a text is not a whole number (no draw taken), when sides is 0
// (after its one draw), and when the running total or the total plus the bonus
// leaves the signed 32-bit range (draws taken so far stay taken).
// Nothing escapes it.
TRollOutcome RollDice(TRandomSource& rng, std::string_view sides_text,
                      std::string_view dice_text,
                      std::string_view bonus_text) noexcept;

}  // namespace ludoria
