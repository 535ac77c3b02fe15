// Exact face counts of a die rolled from one 15-bit draw: which of the
// 32,768 draws give which face.
#pragma once

#include <cstdint>
#include <vector>

namespace ludoria::fairness {

inline constexpr std::uint32_t kDraws = 32768;  // draws 0..32767, each equally likely over the period

// How many draws give each face of a die with sides sides, face 1 first:
// draw d gives face (d mod sides) + 1, so every face gets kDraws / sides
// draws and the first kDraws mod sides faces one more. A negative side count
// rolls like its absolute value, so only 1..kDraws is asked; beyond kDraws
// some faces could never come up. Throws std::invalid_argument outside 1..kDraws.
std::vector<std::uint32_t> FaceCounts(std::uint32_t sides);

// The largest relative bias, exact: how much more often the likeliest face
// comes up than the least likely, as most / fewest - 1 = numerator / denominator
// (0 / 1 for a fair die).
struct Bias {
  std::uint32_t numerator;
  std::uint32_t denominator;
};
Bias LargestBias(std::uint32_t sides);

}  // namespace ludoria::fairness
