// Checks the conversions and the Roll command against an independent model
// of the accepted forms, on arbitrary bytes. Input: two length bytes, then the
// sides, dice and bonus texts back to back.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "roll_dice.h"
#include "whole_number.h"

namespace {

using ludoria::TRandomSource;

void Check(bool ok) {
  if (!ok) std::abort();
}

// The forms as a reader of the table would write them, with their ranges.
std::optional<std::int64_t> Model(const std::string& text) {
  static const std::regex decimal("^ *([+-]?)0*([0-9]+)$");
  static const std::regex hex("^ *(?:[$xX]|0[xX])0*([0-9A-Fa-f]+)$");
  std::smatch m;
  if (std::regex_match(text, m, decimal)) {
    const std::string digits = m[2];
    if (digits.size() > 10) return std::nullopt;
    const std::int64_t magnitude = std::stoll(digits);
    if (magnitude > 2147483647) return std::nullopt;
    return m[1] == "-" ? -magnitude : magnitude;
  }
  if (std::regex_match(text, m, hex)) {
    const std::string digits = m[1];
    if (digits.size() > 8) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoull(digits, nullptr, 16)));
  }
  return std::nullopt;
}

std::optional<std::int32_t> CheckConversion(const std::string& text) {
  const auto value = ludoria::TryStrToInt(text);
  const auto expected = Model(text);
  Check(value.has_value() == expected.has_value());
  if (!value) return std::nullopt;
  Check(*value == *expected);
  const std::string written = ludoria::IntToStr(*value);
  // Every value reads back from its decimal text, but for the one that only a
  // hexadecimal form reaches: -2147483648 is refused in decimal.
  Check(ludoria::TryStrToInt(written) == value || *value == INT32_MIN);
  // A decimal text comes back in its plain form: no spaces, "+" or leading zeros.
  static const std::regex decimal("^ *([+-]?)0*([0-9]+)$");
  std::smatch m;
  if (std::regex_match(text, m, decimal)) {
    Check(written == (*value < 0 ? "-" : "") + std::string(m[2]));
    Check(ludoria::TryStrToInt(written) == value);
  }
  return value;
}

constexpr std::int32_t kMostDiceRolled = 4096;  // keeps each run short

void CheckRoll(const std::string& sides_text, const std::string& dice_text,
               const std::string& bonus_text, std::uint32_t seed) {
  const auto sides = CheckConversion(sides_text);
  const auto count = CheckConversion(dice_text);
  const auto bonus = CheckConversion(bonus_text);
  if (count && *count > kMostDiceRolled) return;

  TRandomSource rng, reference;
  rng.Seed(seed);
  reference.Seed(seed);
  const auto outcome = ludoria::RollDice(rng, sides_text, dice_text, bonus_text);

  std::optional<std::int64_t> expected;
  if (sides && count && bonus) {
    const std::int64_t faces = std::llabs(std::int64_t{*sides});
    const std::int32_t dice = *count < 1 ? 1 : *count;
    if (faces == 0) {
      reference.Next();
    } else {
      std::int64_t total = *bonus;
      for (std::int32_t i = 0; i < dice; ++i) total += reference.Next() % faces + 1;
      const std::int64_t lowest = dice + std::int64_t{*bonus};
      const std::int64_t highest = dice * std::min<std::int64_t>(faces, 32768) + *bonus;
      Check(lowest <= total && total <= highest);
      if (total <= 2147483647) expected = total;
    }
  }
  if (expected) {
    Check(std::get<std::string>(outcome) == std::to_string(*expected));
  } else {
    Check(std::get<ludoria::TRefusal>(outcome) == ludoria::kRefusal);
  }
  Check(rng.Next() == reference.Next());  // the same number of draws taken
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const std::uint32_t seed = data[0] | data[1] << 8 | std::uint32_t{data[2]} << 16;
  const std::size_t rest = size - 5;
  const std::size_t first = data[3] % (rest + 1);
  const std::size_t second = data[4] % (rest - first + 1);
  const std::string texts(reinterpret_cast<const char*>(data + 5), rest);
  CheckRoll(texts.substr(0, first), texts.substr(first, second), texts.substr(first + second), seed);
  return 0;
}
