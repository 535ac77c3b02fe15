// A field's typing limit counted in characters, on UTF-16 text: a surrogate
// pair (an emoji, say) is one character and is never split.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludoria {

// How many characters text holds; a lone half of a pair counts as one.
std::size_t CharacterCount(std::u16string_view text);

// The first max_chars characters of text, never ending inside a pair.
std::u16string_view FirstCharacters(std::u16string_view text, std::size_t max_chars);

// The same of UTF-8 text, where a character is a code point (what a pair
// encodes): never ending inside one.
std::string_view FirstCharacters(std::string_view utf8, std::size_t max_chars);

// Text crosses the class library as UTF-8, and a toolkit that keeps UTF-16
// (the page's DOM) is fitted in UTF-16: the two conversions, by code point.
// Utf16 reads a sequence cut short at the end as far as it goes; Utf8 writes
// a lone half of a pair as the code unit it is.
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view utf16);

struct TFittedEdit {
  std::u16string text;
  std::size_t caret = 0;  // in UTF-16 units, after what was kept of the insertion
};

// An edit turned before into after. Within max_chars, after stands, with the
// caret after the insertion. Beyond, what the edit inserted (between the
// text the two share at the front and at the back) is cut to the room left,
// in whole characters, as a field's typing limit cuts a paste.
TFittedEdit FitEdit(std::u16string_view before, std::u16string_view after, std::size_t max_chars);

}  // namespace ludoria
