/*
 * Counts, cuts and converts text by whole characters, so that a typing limit never leaves half a
 * surrogate pair behind. The UTF-16 functions all step through text with NextCharacter, while the
 * UTF-8 cut finds its boundaries from the continuation bytes. FitEdit builds on them: it finds
 * what an edit inserted, and shortens that alone before it touches the text around it.
 */
#include "character_limit.h"

#include <algorithm>

namespace ludoria {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where the character that starts at index ends.
std::size_t NextCharacter(std::u16string_view text, std::size_t index) {
  // The caller keeps index below text.size(); the bound on index + 1 covers a high half that ends
  // the text.
  if (IsHighSurrogate(text[index]) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
    return index + 2;
  }
  return index + 1;
}

}  // namespace

std::size_t CharacterCount(std::u16string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = NextCharacter(text, at)) ++count;
  return count;
}

std::u16string_view FirstCharacters(std::u16string_view text, std::size_t max_chars) {
  std::size_t at = 0;
  for (std::size_t taken = 0; at < text.size() && taken < max_chars; ++taken) at = NextCharacter(text, at);
  // The view points into the caller's text, which must outlive it.
  return text.substr(0, at);
}

std::string_view FirstCharacters(std::string_view utf8, std::size_t max_chars) {
  std::size_t at = 0;
  for (std::size_t taken = 0; at < utf8.size() && taken < max_chars; ++taken) {
    // Moves at least one byte, so a stray continuation byte at the start cannot stall the loop.
    do ++at;
    while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80);  // continuation bytes
  }
  return utf8.substr(0, at);
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. F0 9F 98 80 gives
    // 0x1F600, written below as D83D DE00.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += length;
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string Utf8(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    if (IsHighSurrogate(utf16[i]) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      // The ++i consumes the low half, so the loop doesn't encode it again.
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

TFittedEdit FitEdit(std::u16string_view before, std::u16string_view after, std::size_t max_chars) {
  // The shared front and back, never splitting a pair at either cut.
  std::size_t front = 0;
  while (front < before.size() && front < after.size() && before[front] == after[front]) ++front;
  // D83D DE00 changed to D83D DE01 shares its first unit; stepping back puts the whole pair in the
  // insertion.
  if (front > 0 && IsHighSurrogate(after[front - 1])) --front;
  std::size_t back = 0;
  // Stops the back from overlapping the front: "aa" to "aaa" has front 2 and back 0, so one "a" is
  // inserted.
  const std::size_t most_back = std::min(before.size(), after.size()) - front;
  while (back < most_back && before[before.size() - 1 - back] == after[after.size() - 1 - back]) ++back;
  if (back > 0 && IsLowSurrogate(after[after.size() - back])) --back;

  const std::u16string_view inserted = after.substr(front, after.size() - back - front);
  if (CharacterCount(after) <= max_chars) return {std::u16string(after), front + inserted.size()};

  const std::u16string_view kept_front = before.substr(0, front);
  const std::u16string_view kept_back = before.substr(before.size() - back);
  const std::size_t kept = CharacterCount(kept_front) + CharacterCount(kept_back);
  // The sizes are unsigned, so a plain subtraction would wrap when the kept text alone exceeds the
  // limit. With a limit of 5, "abcd" to "abXYZcd" keeps 4, leaves room for 1 and gives "abXcd",
  // caret 3.
  const std::size_t room = kept < max_chars ? max_chars - kept : 0;
  const std::u16string_view taken = FirstCharacters(inserted, room);
  std::u16string text(kept_front);
  text += taken;
  text += kept_back;
  // Still too long only when before was: keep the first max_chars then.
  if (CharacterCount(text) > max_chars) text = std::u16string(FirstCharacters(text, max_chars));
  // The cut above can end the text before the insertion point, so the caret is held to its end.
  return {text, std::min(front + taken.size(), text.size())};
}

}  // namespace ludoria
