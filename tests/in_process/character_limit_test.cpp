// The typing limit in characters: a pair of UTF-16 units is one character.
#include <string>

#include <gtest/gtest.h>

#include "character_limit.h"

namespace ludoria::testing {
namespace {

const std::u16string kGrin = u"\U0001F600";  // two UTF-16 units
const std::u16string kBeam = u"\U0001F601";  // the same first unit as kGrin
const std::u16string kHook = u"\U0001FA00";  // the same second unit as kGrin

TEST(CharacterLimit, CountsAPairOnceAndALoneHalfOnce) {
  EXPECT_EQ(CharacterCount(kGrin + kGrin + u"x"), 3u);
  EXPECT_EQ(CharacterCount(u"ab\xD83D"), 3u);
  EXPECT_EQ(FirstCharacters(kGrin + kGrin + kGrin, 2), kGrin + kGrin);
  EXPECT_EQ(FirstCharacters(u"12345", 3), u"123");
  // UTF-8: the same characters, whatever their length in bytes.
  const std::string grin = "\xF0\x9F\x98\x80", e_acute = "\xC3\xA9";
  EXPECT_EQ(FirstCharacters(std::string_view(grin + grin + grin + grin), 3), grin + grin + grin);
  EXPECT_EQ(FirstCharacters(std::string_view(e_acute + "ab" + e_acute), 3), e_acute + "ab");
  EXPECT_EQ(FirstCharacters(std::string_view("12345"), 3), "123");
  EXPECT_EQ(FirstCharacters(std::string_view("12"), 3), "12");
}

// UTF-8 cut where the kept text ends in a character of each length, at the
// end of the text and before more: the last character is kept whole.
TEST(CharacterLimit, AUtf8CutKeepsACharacterOfEveryLengthWholeAtItsEnd) {
  const std::string characters[] = {"7", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  for (const std::string& last : characters) {
    SCOPED_TRACE(last.size());
    const std::string kept = "12" + last;
    EXPECT_EQ(FirstCharacters(std::string_view(kept), 3), kept);
    EXPECT_EQ(FirstCharacters(std::string_view(kept + "4"), 3), kept);
    EXPECT_EQ(FirstCharacters(std::string_view(kept + last), 3), kept);
    EXPECT_EQ(FirstCharacters(std::string_view(last), 1), last);
    EXPECT_EQ(FirstCharacters(std::string_view(last), 0), "");
  }
}

// Each length of character, both ways, and the pair's two units where UTF-16 holds it.
TEST(CharacterLimit, Utf8AndUtf16ConvertEveryLengthOfCharacterBothWays) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"7", u"7"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", std::u16string{char16_t{0xD83D}, char16_t{0xDE00}}},
      // Each length's first and last code point.
      {"\x7F", u"\u007F"},
      {"\xC2\x80", u"\u0080"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"-1\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80x", u"-1\u00E9\u20AC" + kGrin + u"x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf8(c.utf16), c.utf8);
  }
  EXPECT_EQ(Utf8(std::u16string{char16_t{0xD83D}}), "\xED\xA0\xBD") << "a lone half, as the unit it is";
  // A sequence cut short at the end: what comes before it is kept, nothing read beyond it.
  const std::u16string cut = Utf16(std::string_view("ab\xF0\x9F"));
  EXPECT_EQ(cut.substr(0, 2), u"ab");
  EXPECT_EQ(cut.size(), 3u);
}

struct EditCase {
  std::u16string before, after;
  std::u16string text;
  std::size_t caret;
};

TEST(CharacterLimit, AnEditIsCutToTheRoomLeftInWholeCharacters) {
  const EditCase cases[] = {
      {u"", kGrin + kGrin + u"x", kGrin + kGrin + u"x", 5},         // three characters fit
      {u"", kGrin + kGrin + kGrin + kGrin, kGrin + kGrin + kGrin, 6},  // the fourth is cut
      {u"", u"12345", u"123", 3},
      {u"12", u"12" + kGrin + kGrin, u"12" + kGrin, 4},             // never half a pair
      {u"123", u"1293", u"123", 2},                                 // a fourth typed: refused
      {u"1", u"1" + kGrin + u"9", u"1" + kGrin + u"9", 4},
      {kGrin, u"x" + kGrin + u"yz", u"x" + kGrin + u"y", 4},       // in front and behind: cut
      {u"-9", u"-9876", u"-98", 3},
      // A pasted pair that shares its first half with the pair it replaces.
      {kGrin, kBeam + kBeam + kBeam + kBeam, kBeam + kBeam + kBeam, 6},
      // A paste whose last pair shares its second half with the pair it replaces.
      {kGrin, u"abc" + kHook, u"abc", 3},
  };
  for (const EditCase& c : cases) {
    const TFittedEdit fitted = FitEdit(c.before, c.after, 3);
    EXPECT_EQ(fitted.text, c.text) << std::string(c.after.begin(), c.after.end());
    EXPECT_EQ(fitted.caret, c.caret) << std::string(c.after.begin(), c.after.end());
  }
}

}  // namespace
}  // namespace ludoria::testing
