#include "roll_dice.h"

#include <string>

#include <gtest/gtest.h>

namespace ludoria {
namespace {

struct RollCase {
  std::uint32_t seed;
  std::string sides, dice, bonus;
  std::string total;  // empty: the refusal
  int draws_taken;
};

// Seed 1 draws 346, 130, 10982, 1090, 11656, ...
const RollCase kCases[] = {
    {1, "6", "3", "0", "13", 3},  // dice 5, 5, 3
    {1, "-6", "3", "0", "13", 3},  // a negative side count rolls like its absolute value
    {1, "6", "0", "0", "5", 1},   // at least one die
    {1, "6", "-5", "0", "5", 1},
    {1, "6", "$FFFFFFFF", "0", "5", 1},
    {1, "1", "10", "-5", "5", 10},
    {1, "1", "1", "-99", "-98", 1},
    {1, "-1", "4", "0", "4", 4},
    {1, "$A", "1", "0", "7", 1},  // ten-sided: 346 rem 10 + 1
    {1, " 6", "1", "0", "5", 1},
    {1, "999", "999", "999", "489789", 999},
    {1, "-999", "999", "0", "488790", 999},
    {7, "$80000000", "3", "0", "44588", 3},  // the smallest side count: draw + 1
    {1, "1", "1", "$80000000", "-2147483647", 1},
    {1, "1", "$1000000", "0", "16777216", 16777216},  // far beyond the window's 3 characters
    // refusals before any draw
    {1, "", "3", "0", "", 0},
    {1, "6", "", "0", "", 0},
    {1, "6", "3", "", "", 0},
    {1, "6 ", "3", "0", "", 0},
    {1, "1.5", "3", "0", "", 0},
    {1, "x", "3", "0", "", 0},
    {1, "6", "3", "abc", "", 0},
    // a side count of 0 refuses after its one draw, whatever the count
    {1, "0", "3", "0", "", 1},
    {1, "0", "0", "0", "", 1},
    {1, "$0", "999", "5", "", 1},
    // the largest whole number is a total; one more is out of range, whether
    // the dice reach it or the bonus does
    {13128, "$8000", "$1FFA8", "0", "2147483647", 130984},  // the dice alone sum to it
    {13128, "$8000", "$1FFA9", "0", "", 130985},
    {1, "$8000", "2147483647", "0", "", 131181},
    {1, "1", "1", "2147483646", "2147483647", 1},
    {1, "1", "1", "2147483647", "", 1},
    {1, "1", "-1", "-2147483647", "-2147483646", 1},
};

TEST(RollDice, CasesGiveTheirTotalAndTakeTheirDraws) {
  for (const auto& c : kCases) {
    SCOPED_TRACE("sides '" + c.sides + "' dice '" + c.dice + "' bonus '" + c.bonus + "'");
    TRandomSource rng, reference;
    rng.Seed(c.seed);
    reference.Seed(c.seed);

    const TRollOutcome outcome = RollDice(rng, c.sides, c.dice, c.bonus);

    if (c.total.empty()) {
      ASSERT_TRUE(std::holds_alternative<TRefusal>(outcome));
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(outcome));
      EXPECT_EQ(std::get<std::string>(outcome), c.total);
    }
    for (int i = 0; i < c.draws_taken; ++i) reference.Next();
    EXPECT_EQ(rng.Next(), reference.Next()) << "the generator took a different number of draws";
  }
}

TEST(RollDice, RefusalCarriesTheFixedMessage) {
  TRandomSource rng;
  const auto outcome = RollDice(rng, "", "", "0");
  const auto& refusal = std::get<TRefusal>(outcome);
  EXPECT_EQ(refusal.text, "Enter Whole Numbers Only Please...");
  EXPECT_EQ(refusal.caption, "Invalid Data Entered");
}

TEST(RollDice, SuccessiveRollsContinueOneSequence) {
  TRandomSource rng;
  rng.Seed(1);
  EXPECT_EQ(std::get<std::string>(RollDice(rng, "6", "1", "0")), "5");   // 346
  EXPECT_EQ(std::get<std::string>(RollDice(rng, "6", "1", "0")), "5");   // 130
  EXPECT_EQ(std::get<std::string>(RollDice(rng, "6", "1", "0")), "3");   // 10982
}

TEST(RollDice, EveryDieOfANegativeSideCountMatchesItsAbsoluteValue) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    TRandomSource plus, minus;
    plus.Seed(seed);
    minus.Seed(seed);
    ASSERT_EQ(RollDice(plus, "7", "1", "0"), RollDice(minus, "-7", "1", "0")) << seed;
  }
}

}  // namespace
}  // namespace ludoria
