// The design scaled to a display's density, against values worked by hand:
// value × ppi / 96 to the nearest pixel, halves away from zero.
#include <gtest/gtest.h>

#include "density.h"

namespace ludoria::testing {
namespace {

struct ScaleCase {
  int value, ppi, scaled;
};

TEST(ScaleToDensity, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
  const ScaleCase cases[] = {
      {242, 96, 242},  {242, 120, 303},  {336, 192, 672}, {2, 120, 3},     {1, 144, 2},
      {13, 144, 20},   {-11, 96, -11},   {-11, 120, -14}, {-11, 144, -17}, {-11, 192, -22},
      {-24, 144, -36}, {-24, 120, -30},  {-1, 144, -2},   {0, 144, 0},     {81, 120, 101},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(ScaleToDensity(c.value, c.ppi), c.scaled) << c.value << " at " << c.ppi;
  }
}

TEST(ScaleToDensity, ScalesEachSideOfABoundOnItsOwn) {
  const TRect scaled = ScaleToDensity(TRect{12, 22, 81, 13}, 144);
  EXPECT_EQ(scaled.Left, 18);
  EXPECT_EQ(scaled.Top, 33);
  EXPECT_EQ(scaled.Width, 122);  // 121.5, half away from zero
  EXPECT_EQ(scaled.Height, 20);  // 19.5
  EXPECT_EQ(ScaleToDensity(TFont{"MS Sans Serif", -11}, 144).Height, -17);
}

}  // namespace
}  // namespace ludoria::testing
