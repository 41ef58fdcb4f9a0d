// The reseeded generator: equal seeds give equal draws, and draws cover 0..n-1.
#include "TestEnvironment.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, EqualSeedsGiveEqualDraws) {
    for (std::uint32_t seed : {0u, 1u, 43200000u, 86399999u}) {
        platform::RandSeed(seed);
        const int first = platform::Random(24);
        platform::RandSeed(seed);
        EXPECT_EQ(platform::Random(24), first) << "seed " << seed;
    }
}

TEST(Random, ReseedingFromTheClockCoversTheWholeRange) {
    TestEnvironment environment;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        platform::Randomize(); // the virtual clock moves on by 1 ms per reading
        const int draw = platform::Random(24);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 24);
        seen.insert(draw);
    }
    EXPECT_EQ(seen.size(), 24u);
}

TEST(Random, DegenerateRangesGiveZero) {
    platform::RandSeed(7);
    EXPECT_EQ(platform::Random(1), 0);
    EXPECT_EQ(platform::Random(0), 0);
}

} // namespace
