#include "whole_number.h"

#include <string>

#include <gtest/gtest.h>

#include "exceptions.h"

namespace ludoria {
namespace {

using namespace std::string_literals;

struct Accepted {
  std::string text;
  std::int32_t value;
};

TEST(StrToInt, AcceptsEveryForm) {
  const Accepted cases[] = {
      {"0", 0},
      {"007", 7},
      {"999", 999},
      {"+6", 6},
      {"-6", -6},
      {"-0", 0},
      {"  6", 6},  // leading spaces are skipped
      {"$FF", 255},
      {"$ff", 255},
      {"xA", 10},
      {"XaB", 171},
      {"0x1", 1},
      {"0XF", 15},
      {" $A", 10},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"+2147483647", 2147483647},
      {"0000000000002147483647", 2147483647},  // leading zeros are not digits of the value
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -2147483647 - 1},  // read unsigned, taken signed
      {"$FFFFFFFF", -1},
      {"0xFFFFFFFF", -1},
      {"$000000000FFFFFFFF", -1},  // 8 significant digits after zeros
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(StrToInt, RefusesEverythingElse) {
  const std::string cases[] = {
      "",
      " ",
      "   ",
      "+",
      "-",
      "$",
      "x",
      "X",
      "0x",
      "0X",
      "6 ",    // trailing space
      "\t6",   // only code 32 is skipped
      "1.5",
      "1e3",
      "-$FF",  // no sign before a hexadecimal form
      "+0x1",
      "$G",
      "0xG",
      "00x1",
      "--6",
      "+-6",
      "- 6",
      "6-",
      "2147483648",   // one past the largest
      "-2147483648",  // the smallest 32-bit value is not accepted in decimal
      "99999999999999999999",
      "$100000000",   // nine significant digits
      "0x123456789",
      "6\0"s,          // a NUL byte ends nothing
      "\0"s "6",
      "\xEF\xBC\x96",  // a full-width digit six
      "\xB9",          // Latin-1 superscript one
  };
  for (const auto& text : cases) {
    EXPECT_EQ(TryStrToInt(text), std::nullopt) << '"' << text << '"';
    EXPECT_THROW(StrToInt(text), EConvertError) << '"' << text << '"';
  }
}

TEST(StrToInt, RefusalIsAnException) {
  try {
    StrToInt("abc");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
}

TEST(IntToStr, WritesPlainDecimal) {
  const Accepted cases[] = {
      {"0", 0},
      {"7", 7},
      {"-98", -98},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToStr(c.value), c.text);
}

}  // namespace
}  // namespace ludoria
