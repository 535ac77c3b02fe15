/*
 * Works out by division alone how the draws spread over the faces, and the bias from the same
 * quotient and remainder.
 */
#include "face_counts.h"

#include <stdexcept>

namespace ludoria::fairness {

std::vector<std::uint32_t> FaceCounts(std::uint32_t sides) {
  if (sides < 1 || sides > kDraws) throw std::invalid_argument("sides must lie in 1..32768");
  std::vector<std::uint32_t> counts(sides, kDraws / sides);
  // For 999 sides, 32768 = 999 * 32 + 800: faces 1 to 800 get 33 draws, the rest 32.
  for (std::uint32_t face = 0; face < kDraws % sides; ++face) ++counts[face];
  return counts;
}

Bias LargestBias(std::uint32_t sides) {
  if (sides < 1 || sides > kDraws) throw std::invalid_argument("sides must lie in 1..32768");
  const std::uint32_t fewest = kDraws / sides;
  // (fewest + 1) / fewest - 1 when some faces get one draw more.
  return kDraws % sides == 0 ? Bias{0, 1} : Bias{1, fewest};
}

}  // namespace ludoria::fairness
