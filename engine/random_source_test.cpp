#include "random_source.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

namespace ludoria {
namespace {

std::vector<std::int32_t> Draws(TRandomSource& rng, int n) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(rng.Next());
  return out;
}

struct KnownSequence {
  std::uint32_t seed;
  std::vector<std::int32_t> draws;
};

TEST(RandomSource, KnownSequencesFollowTheSeed) {
  const KnownSequence cases[] = {
      {1, {346, 130, 10982, 1090, 11656}},
      {0, {0, 346, 130, 10982}},  // state 0 steps to 1
      {42, {14544, 24056, 29925, 21512, 18870}},
      // Seeds chosen so the next state is 0xFFFFFFFF, 0x8000FFFF, 0x7FFF0000:
      // bit 31 and the low 16 bits never reach the draw.
      {0xADB5D7C6, {0x7FFF}},
      {0x41D2D7C6, {0}},
      {0x42BDEBE3, {0x7FFF}},
  };
  for (const auto& c : cases) {
    TRandomSource rng;
    rng.Seed(c.seed);
    EXPECT_EQ(Draws(rng, static_cast<int>(c.draws.size())), c.draws) << "seed " << c.seed;
  }
}

TEST(RandomSource, ReseedingRestartsTheSequence) {
  TRandomSource rng;
  rng.Seed(7);
  const auto first = Draws(rng, 4);
  rng.Seed(7);
  EXPECT_EQ(Draws(rng, 4), first);
}

TEST(RandomSource, NoDrawExceedsFifteenBits) {
  TRandomSource rng;
  rng.Seed(0xFFFFFFFF);
  for (int i = 0; i < 1 << 20; ++i) {
    const auto d = rng.Next();
    ASSERT_GE(d, 0);
    ASSERT_LE(d, 32767);
  }
}

std::uint32_t pinned_seconds = 0;
std::uint32_t PinnedClock() { return pinned_seconds; }

TEST(RandomSource, SeedFromClockSeedsWithTheReadingUnmixed) {
  TRandomSource rng(PinnedClock);
  pinned_seconds = 1;
  rng.SeedFromClock();
  EXPECT_EQ(Draws(rng, 3), (std::vector<std::int32_t>{346, 130, 10982}));
}

TEST(RandomSource, TwoSeedingsWithinOneSecondGiveTheSameSequence) {
  TRandomSource rng(PinnedClock);
  pinned_seconds = 1'765'800'000;
  rng.SeedFromClock();
  const auto first = Draws(rng, 5);
  rng.SeedFromClock();
  EXPECT_EQ(Draws(rng, 5), first);
  pinned_seconds += 1;
  rng.SeedFromClock();
  EXPECT_NE(Draws(rng, 5), first);
}

TEST(RandomSource, SystemClockReadsWholeSecondsSince1970) {
  // Bracketed by the fine clock with one second of slack below: on Linux
  // time() reads the coarse real-time clock, which can still show the last
  // second for up to a tick after the fine clock has turned. It never runs
  // ahead, so there is no slack above. An offset, a time zone or another
  // unit still falls outside.
  const auto seconds_now = [] {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count());
  };
  const auto before = seconds_now();
  const auto reading = SystemCalendarClock();
  const auto after = seconds_now();
  EXPECT_LE(before, reading + 1);
  EXPECT_LE(reading, after);
  EXPECT_GT(reading, 1'700'000'000u) << "not a count of seconds since 1970";
}

}  // namespace
}  // namespace ludoria
