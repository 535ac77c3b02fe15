/*
 * Checks the closed formulas for face counts and bias against counts made another way, and the
 * chi-square functions against known values. The face tests tie the formula to the remainder class
 * the roll uses, so a change to either that shifts a face shows up here. Refused arguments are
 * tested beside the accepted ones.
 */
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "chi_square.h"
#include "draw_remainder.h"
#include "face_counts.h"

namespace ludoria::fairness {
namespace {

// The formula against the roll's own remainder over every draw.
TEST(FaceCounts, MatchTheRollsRemainderOverEveryDraw) {
  // 1, 2, 512 and 32768 divide the draws evenly; 327 and 328 lie on either side of a 1 % bias
  // (1/100 and 1/99); 32767 leaves a single draw over.
  for (std::uint32_t sides : {1u, 2u, 3u, 6u, 7u, 20u, 100u, 327u, 328u, 512u, 999u, 32767u, 32768u}) {
    std::vector<std::uint32_t> counted(sides, 0);
    const TDrawRemainder rem(static_cast<std::int32_t>(sides));
    // The remainder indexes the list directly, so it must stay in 0..sides - 1; index 0 is face 1.
    for (std::int32_t draw = 0; draw < static_cast<std::int32_t>(kDraws); ++draw) ++counted[rem(draw)];
    EXPECT_EQ(FaceCounts(sides), counted) << sides;
  }
}

TEST(FaceCounts, OfADieOfSixTheFirstTwoFacesGetOneDrawMore) {
  // 32768 = 6 * 5461 + 2, so two faces take the draws left over.
  EXPECT_EQ(FaceCounts(6), (std::vector<std::uint32_t>{5462, 5462, 5461, 5461, 5461, 5461}));
}

// Zero sides would divide by zero, and one side more than there are draws would leave a face
// without any.
TEST(FaceCounts, RefuseSideCountsOutsideTheDraws) {
  EXPECT_THROW(FaceCounts(0), std::invalid_argument);
  EXPECT_THROW(FaceCounts(kDraws + 1), std::invalid_argument);
  EXPECT_THROW(LargestBias(0), std::invalid_argument);
  EXPECT_THROW(LargestBias(kDraws + 1), std::invalid_argument);
}

struct BiasCase {
  std::uint32_t sides, numerator, denominator;
};

TEST(LargestBias, IsMostOverFewestLessOne) {
  // With 32767 sides one face gets two draws and the others one, hence a bias of 1/1.
  for (const BiasCase& c : {BiasCase{1, 0, 1}, BiasCase{6, 1, 5461}, BiasCase{512, 0, 1},
                            BiasCase{999, 1, 32}, BiasCase{32767, 1, 1}, BiasCase{32768, 0, 1}}) {
    const Bias bias = LargestBias(c.sides);
    EXPECT_EQ(bias.numerator, c.numerator) << c.sides;
    EXPECT_EQ(bias.denominator, c.denominator) << c.sides;
    const std::vector<std::uint32_t> counts = FaceCounts(c.sides);
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    // The ratio is cross-multiplied to stay in exact integers: for 999 sides, (33 - 32) * 32 = 32
    // * 1.
    EXPECT_EQ(std::uint64_t{*most - *fewest} * c.denominator, std::uint64_t{*fewest} * c.numerator) << c.sides;
  }
}

struct PValueCase {
  double statistic;
  int degrees;
  double p;
};

// Critical values from the chi-square tables; with 2 degrees Q is exp(-x / 2).
TEST(ChiSquarePValue, MatchesTheTables) {
  // A statistic of 4 with 2 degrees halves to a = 1, x = 2, exactly on the a + 1 boundary, which
  // goes to the continued fraction. The 200 case has a tail far below the tolerance, so 0 will do.
  for (const PValueCase& c : {PValueCase{3.841459, 1, 0.05}, PValueCase{6.634897, 1, 0.01},
                              PValueCase{4.0, 2, std::exp(-2.0)}, PValueCase{18.307038, 10, 0.05},
                              PValueCase{30.577914, 15, 0.01}, PValueCase{30.143527, 19, 0.05},
                              PValueCase{0.0, 5, 1.0}, PValueCase{200.0, 15, 0.0}}) {
    EXPECT_NEAR(ChiSquarePValue(c.statistic, c.degrees), c.p, 1e-6) << c.statistic << ", " << c.degrees;
  }
  EXPECT_THROW(ChiSquarePValue(1.0, 0), std::invalid_argument);
  EXPECT_THROW(ChiSquarePValue(-1.0, 3), std::invalid_argument);
}

TEST(ChiSquare, SumsSquaredDeviationsOverExpectations) {
  // 100 throws expected half and half, seen 60 and 40: 10^2/50 twice.
  EXPECT_DOUBLE_EQ(ChiSquare({60, 40}, {0.5, 0.5}), 4.0);
  EXPECT_DOUBLE_EQ(ChiSquare({50, 50}, {0.5, 0.5}), 0.0);
  EXPECT_THROW(ChiSquare({1, 2}, {1.0}), std::invalid_argument);
  // The zero probability is in the second bin, so the check has to run for each bin, not just the
  // first.
  EXPECT_THROW(ChiSquare({1, 2}, {1.0, 0.0}), std::invalid_argument);
}

}  // namespace
}  // namespace ludoria::fairness
