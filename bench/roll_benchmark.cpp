// RollDice for 999 dice of 999 sides against a bare loop of the same
// recurrence: the loop is the floor that parsing and checks are measured over.
#include <benchmark/benchmark.h>

#include "roll_dice.h"

namespace {

void BM_RollDice999x999(benchmark::State& state) {
  ludoria::TRandomSource rng;
  rng.Seed(1);
  for (auto _ : state) benchmark::DoNotOptimize(ludoria::RollDice(rng, "999", "999", "0"));
}
BENCHMARK(BM_RollDice999x999);

void BM_BareLoop999x999(benchmark::State& state) {
  std::uint32_t seed = 1;
  std::int32_t sides = 999, count = 999;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sides);  // a runtime divisor, as the roll has
    benchmark::DoNotOptimize(count);
    std::uint32_t s = seed;
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      s = s * 22695477u + 1u;
      total += static_cast<std::int32_t>((s >> 16) & 0x7FFF) % sides + 1;
    }
    seed = s;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_BareLoop999x999);

// The generator's chain alone, without the remainder: the floor of any roll.
void BM_GeneratorChain999(benchmark::State& state) {
  std::uint32_t seed = 1;
  std::int32_t count = 999;
  for (auto _ : state) {
    benchmark::DoNotOptimize(count);
    std::uint32_t s = seed;
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      s = s * 22695477u + 1u;
      total += static_cast<std::int32_t>((s >> 16) & 0x7FFF);
    }
    seed = s;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_GeneratorChain999);

}  // namespace
