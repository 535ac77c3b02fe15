// Answers "are the dice fair?" exactly where the generator allows it, and by
// sampling where it does not. Each command prints one JSON object; the
// script bench/fairness.py quotes them in docs/fairness.md.
//   fairness walk     the whole period: every draw's count, lag-1 correlation,
//                     successive d6 faces (about 10 s)
//   fairness faces    each common die's exact face counts and bias
//   fairness chisq    10^7 rolls of 3d6 and of 1d20 through the Roll command
//   fairness seeds    what seeding from whole seconds means
//   fairness predict  how few draws give the generator's state away
//   fairness pairs N  N successive draws from seed 1, for a plot
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "chi_square.h"
#include "face_counts.h"
#include "random_source.h"
#include "roll_dice.h"

using namespace ludoria;
using namespace ludoria::fairness;

namespace {

constexpr std::uint64_t kPeriod = std::uint64_t{1} << 32;

std::string List(const std::vector<std::uint64_t>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
  return out + "]";
}

int Walk() {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::uint64_t> counts(kDraws, 0);
  std::array<std::uint64_t, 36> d6_pairs{};  // [face now][face next]
  TRandomSource rng;
  rng.Seed(0);
  // The state, followed beside the generator, to see when it comes back.
  std::uint32_t state = 0;
  std::uint64_t period = 0;
  const std::uint32_t first = static_cast<std::uint32_t>(rng.Next());
  std::uint32_t previous = first;
  std::uint64_t products = 0;  // the sum of each draw times the next: below 2^62
  ++counts[first];
  for (std::uint64_t step = 1; step <= kPeriod; ++step) {
    state = state * TRandomSource::kMultiplier + TRandomSource::kIncrement;
    if (state == 0 && period == 0) period = step;
    if (step == kPeriod) break;
    const std::uint32_t draw = static_cast<std::uint32_t>(rng.Next());
    ++counts[draw];
    products += std::uint64_t{previous} * draw;
    ++d6_pairs[previous % 6 * 6 + draw % 6];
    previous = draw;
  }
  // Closing the cycle: after the last draw comes the first again.
  products += std::uint64_t{previous} * first;
  ++d6_pairs[previous % 6 * 6 + first % 6];
  std::uint64_t fewest = counts[0], most = counts[0];
  for (std::uint64_t c : counts) {
    fewest = c < fewest ? c : fewest;
    most = c > most ? c : most;
  }
  // Pearson's r of each draw with the next, from the exact mean and variance
  // of a uniform draw in 0..32767 (which the counts prove it is).
  const double mean = (kDraws - 1) / 2.0;
  const double variance = (double(kDraws) * kDraws - 1) / 12.0;
  const double lag1 = (static_cast<double>(products) / static_cast<double>(kPeriod) - mean * mean) / variance;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("{\"period\": %llu, \"draws\": %llu, \"distinct_draws\": %u, \"fewest\": %llu, "
              "\"most\": %llu, \"lag1_correlation\": %.6e, \"d6_pairs\": %s, \"seconds\": %.1f}\n",
              static_cast<unsigned long long>(period), static_cast<unsigned long long>(kPeriod), kDraws,
              static_cast<unsigned long long>(fewest), static_cast<unsigned long long>(most), lag1,
              List(std::vector<std::uint64_t>(d6_pairs.begin(), d6_pairs.end())).c_str(), seconds);
  return 0;
}

int Faces() {
  std::printf("{\"dice\": [");
  const std::uint32_t common[] = {4, 6, 8, 10, 12, 20, 100, 999};
  for (std::size_t i = 0; i < std::size(common); ++i) {
    const std::vector<std::uint32_t> counts = FaceCounts(common[i]);
    std::vector<std::uint64_t> wide(counts.begin(), counts.end());
    const Bias bias = LargestBias(common[i]);
    std::printf("%s{\"sides\": %u, \"counts\": %s, \"bias\": [%u, %u]}", i ? ", " : "", common[i],
                List(wide).c_str(), bias.numerator, bias.denominator);
  }
  // Where the bias first passes 1 %, and the dice beyond it that stay fair.
  std::uint32_t threshold = 0;
  std::vector<std::uint64_t> fair_beyond;
  for (std::uint32_t sides = 1; sides <= kDraws; ++sides) {
    const Bias bias = LargestBias(sides);
    const bool over = std::uint64_t{bias.numerator} * 100 > bias.denominator;
    if (over && !threshold) threshold = sides;
    if (threshold && !over) fair_beyond.push_back(sides);
  }
  std::printf("], \"first_over_one_percent\": %u, \"fair_beyond\": %s}\n", threshold, List(fair_beyond).c_str());
  return 0;
}

// The probabilities of the sum of count dice with these face counts, taking
// draws as independent: the distribution the rolls should follow.
std::vector<double> SumProbabilities(std::uint32_t sides, int count) {
  std::vector<double> face;
  for (std::uint32_t c : FaceCounts(sides)) face.push_back(double(c) / kDraws);
  std::vector<double> sums{1.0};  // index: sum minus the dice rolled so far
  for (int die = 0; die < count; ++die) {
    std::vector<double> next(sums.size() + sides - 1, 0.0);
    for (std::size_t s = 0; s < sums.size(); ++s) {
      for (std::uint32_t f = 0; f < sides; ++f) next[s + f] += sums[s] * face[f];
    }
    sums = next;
  }
  return sums;
}

void ChiSquareOfRolls(const char* name, std::uint32_t seed, std::uint32_t sides, int count, long rolls) {
  TRandomSource rng;
  rng.Seed(seed);
  const std::string sides_text = std::to_string(sides), count_text = std::to_string(count);
  std::vector<std::uint64_t> observed(std::size_t(count) * (sides - 1) + 1, 0);
  for (long i = 0; i < rolls; ++i) {
    const auto total = std::get<std::string>(RollDice(rng, sides_text, count_text, "0"));
    ++observed[std::stoul(total) - count];
  }
  const std::vector<double> expected = SumProbabilities(sides, count);
  const double statistic = ChiSquare(observed, expected);
  const int degrees = static_cast<int>(observed.size()) - 1;
  std::printf("{\"roll\": \"%s\", \"seed\": %u, \"rolls\": %ld, \"statistic\": %.3f, \"degrees\": %d, "
              "\"p\": %.4f}",
              name, seed, rolls, statistic, degrees, ChiSquarePValue(statistic, degrees));
}

int ChiSquares() {
  constexpr long kRolls = 10'000'000;
  std::printf("{\"tests\": [");
  ChiSquareOfRolls("3d6", 1, 6, 3, kRolls);
  std::printf(", ");
  ChiSquareOfRolls("1d20", 2, 20, 1, kRolls);
  std::printf("]}\n");
  return 0;
}

// Seeding from whole seconds: windows opened within one second roll alike,
// and the first draw after a seed moves by a near-constant step per second.
int Seeds() {
  constexpr std::uint32_t kSecond = 1'765'800'000;  // a fixed moment of 2025-12-15
  constexpr std::uint32_t kDay = 86'400;
  TRandomSource a, b;
  a.Seed(kSecond);
  b.Seed(kSecond);
  bool alike = true;
  for (int i = 0; i < 1000; ++i) alike = alike && a.Next() == b.Next();
  std::vector<std::uint64_t> steps(kDraws, 0);
  std::uint64_t d6_step_4_or_5 = 0;
  std::uint32_t previous = 0;
  for (std::uint32_t second = kSecond; second <= kSecond + kDay; ++second) {
    TRandomSource rng;
    rng.Seed(second);
    const std::uint32_t draw = static_cast<std::uint32_t>(rng.Next());
    if (second != kSecond) {
      ++steps[(draw - previous) % kDraws];
      const std::uint32_t step = (draw % 6 + 6 - previous % 6) % 6;
      d6_step_4_or_5 += step == 4 || step == 5;
    }
    previous = draw;
  }
  std::string seen;
  for (std::uint32_t step = 0; step < kDraws; ++step) {
    if (steps[step]) seen += (seen.empty() ? "" : ", ") + ("[" + std::to_string(step) + ", " + std::to_string(steps[step]) + "]");
  }
  std::printf("{\"same_second_alike_for_1000_draws\": %s, \"seconds\": %u, \"first_draw_steps\": [%s], "
              "\"first_d6_steps_4_or_5\": %llu}\n",
              alike ? "true" : "false", kDay, seen.c_str(), static_cast<unsigned long long>(d6_step_4_or_5));
  return 0;
}

// How few draws give the state away. Bit 31 of the state never reaches a
// later draw (a carry only moves upwards), so what matters is bits 0..30: the
// draw shows bits 16..30, leaving 2^16 candidates for the hidden low bits.
// Keep those whose next draws match what was seen, until one is left.
int Predict() {
  constexpr std::uint32_t kFirstSecond = 1'765'800'000;
  constexpr int kWindows = 200;
  int most_draws = 0;
  std::uint64_t predicted = 0;
  for (int window = 0; window < kWindows; ++window) {
    TRandomSource game;
    game.Seed(kFirstSecond + static_cast<std::uint32_t>(window));
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 8; ++i) seen.push_back(game.Next());
    std::vector<std::uint32_t> states;
    for (std::uint32_t hidden = 0; hidden < (1u << 16); ++hidden) {
      states.push_back(std::uint32_t(seen[0]) << 16 | hidden);
    }
    int draws = 1;
    while (states.size() > 1 && draws < static_cast<int>(seen.size())) {
      std::vector<std::uint32_t> kept;
      for (std::uint32_t& state : states) {
        TRandomSource candidate;
        candidate.Seed(state);
        if (candidate.Next() == seen[draws]) {
          kept.push_back((state * TRandomSource::kMultiplier + TRandomSource::kIncrement) & 0x7FFFFFFF);
        }
      }
      states = kept;
      ++draws;
    }
    if (draws > most_draws) most_draws = draws;
    // With the state known, the next 1,000 draws are told before they are made.
    if (states.size() == 1) {
      TRandomSource copy;
      copy.Seed(states[0]);
      bool all = true;
      for (std::size_t i = draws; i < seen.size(); ++i) all = all && copy.Next() == seen[i];
      for (int i = 0; i < 1000; ++i) all = all && copy.Next() == game.Next();
      predicted += all;
    }
  }
  std::printf("{\"windows\": %d, \"most_draws_to_know_the_state\": %d, \"then_told_1000_draws\": %llu}\n",
              kWindows, most_draws, static_cast<unsigned long long>(predicted));
  return 0;
}

int Pairs(long count) {
  TRandomSource rng;
  rng.Seed(1);
  for (long i = 0; i < count; ++i) std::printf("%d\n", rng.Next());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "walk") return Walk();
  if (command == "faces") return Faces();
  if (command == "chisq") return ChiSquares();
  if (command == "seeds") return Seeds();
  if (command == "predict") return Predict();
  if (command == "pairs" && argc > 2) return Pairs(std::strtol(argv[2], nullptr, 10));
  std::fprintf(stderr, "usage: fairness walk|faces|chisq|seeds|pairs N\n");
  return 64;
}
