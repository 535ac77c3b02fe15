/*
 * Turns field texts into signed 32-bit numbers and back. TryStrToInt skips leading spaces, picks
 * the form from the first one or two characters and hands the digits to ReadHex or ReadDecimal,
 * which refuse with nullopt. StrToInt turns that refusal into an EConvertError, so both accept the
 * same texts.
 */
#include "whole_number.h"

#include "exceptions.h"

namespace ludoria {
namespace {

constexpr std::int64_t kLargestDecimal = 2147483647;
constexpr int kMostHexDigits = 8;

int HexDigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ReadHex(std::string_view digits) noexcept {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Leading zeros do not count, and a ninth significant digit is refused before the shift could
    // push bits out of value.
    if (significant > 0 || digit != 0) ++significant;
    if (significant > kMostHexDigits) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ReadDecimal(std::string_view text) noexcept {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // The check after each digit keeps value at or below 21474836479 here, so a text of whatever
    // length cannot overflow 64 bits.
    value = value * 10 + (c - '0');
    if (value > kLargestDecimal) return std::nullopt;  // -2147483648 too
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) noexcept {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  const char first = text.front();
  if (first == '$' || first == 'x' || first == 'X') return ReadHex(text.substr(1));
  // The size test guards text[1]. A lone "0" goes on to ReadDecimal, while a bare "0x" reaches
  // ReadHex empty and is refused.
  if (first == '0' && text.size() > 1 && (text[1] == 'x' || text[1] == 'X')) {
    return ReadHex(text.substr(2));
  }
  return ReadDecimal(text);
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

}  // namespace ludoria
