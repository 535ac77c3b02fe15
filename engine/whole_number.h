// Conversions between field texts and whole numbers (signed 32-bit).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludoria {

// Reads a whole number. After any leading spaces (code 32 only) the text must
// be exactly one of these forms, with nothing after it:
//   decimal digits, leading zeros allowed             "007"  -> 7
//   "+" or "-" and one or more decimal digits         "-6"   -> -6
//   "$", "x" or "X" and one or more hexadecimal digits "$FF"  -> 255
//   "0x" or "0X" and one or more hexadecimal digits   "0XF"  -> 15
// A decimal value must lie in -2147483647..2147483647; a hexadecimal one may
// have at most 8 significant digits and is read as unsigned 32-bit, then taken
// as signed ("$FFFFFFFF" -> -1). No sign before a hexadecimal form.
// Returns nullopt for anything else, including empty text, spaces only, a
// trailing space, a tab, NUL bytes and bytes outside ASCII.
std::optional<std::int32_t> TryStrToInt(std::string_view text) noexcept;

// As TryStrToInt, but refuses by throwing EConvertError.
std::int32_t StrToInt(std::string_view text);

// The decimal text of value: "-" before a negative value, no grouping, no
// leading zeros or spaces.
std::string IntToStr(std::int32_t value);

}  // namespace ludoria
