// A window kept on its screen, against places worked by hand.
#include <gtest/gtest.h>

#include "screen_fit.h"

namespace ludoria::testing {
namespace {

// Rectangles are left, top, width, height; fitted always has the size of outer, since only the
// place may change.
struct FitCase {
  const char* what;
  TRect outer, area, fitted;
};

TEST(FitWithin, KeepsTheDesignedPlaceWhereverTheWindowFits) {
  // At 200 %, 119 + 672 = 791 passes 768 by 23, so the top becomes 96. Past the right, 900 + 242 =
  // 1142 is 118 too far, giving 782. Where the window is taller than the area, 600 - 672 would be
  // negative, so the area's top wins.
  const FitCase cases[] = {
      {"fits: stays exactly", {236, 119, 242, 336}, {0, 0, 1024, 768}, {236, 119, 242, 336}},
      {"touching the edges: stays", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {"200 %: moved up just enough", {236, 119, 484, 672}, {0, 0, 1024, 768}, {236, 96, 484, 672}},
      {"past the right: moved left", {900, 10, 242, 336}, {0, 0, 1024, 768}, {782, 10, 242, 336}},
      {"above and left of the area: moved in", {-50, -20, 242, 336}, {0, 30, 1024, 738}, {0, 30, 242, 336}},
      {"a panel on top: below it", {236, 10, 242, 336}, {0, 40, 1024, 728}, {236, 40, 242, 336}},
      {"taller than the area: at its top", {236, 119, 484, 672}, {0, 0, 800, 600}, {236, 0, 484, 672}},
      {"larger both ways: at its top-left", {236, 119, 484, 672}, {10, 20, 400, 300}, {10, 20, 484, 672}},
      {"a second monitor to the right", {1100, 119, 242, 336}, {1024, 0, 1280, 1024}, {1100, 119, 242, 336}},
  };
  for (const FitCase& c : cases) EXPECT_EQ(FitWithin(c.outer, c.area), c.fitted) << c.what;
}

}  // namespace
}  // namespace ludoria::testing
