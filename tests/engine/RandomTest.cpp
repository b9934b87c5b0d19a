// The random source repeats under a seed and keeps to its bounds.

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

std::vector<uint32_t> Draws(uint64_t seed, int count) {
    engine::Random::Seed(seed);
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(engine::Random::NextU32());
    return draws;
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    EXPECT_EQ(Draws(7, 100), Draws(7, 100));
    EXPECT_NE(Draws(7, 100), Draws(8, 100));
}

TEST(Random, IntegerRangeCoversEveryValueAndNoOther) {
    engine::Random::Seed(3);
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i)
        ++seen[engine::Random::Range(1, 6)];
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 5);
    for (const auto& [value, count] : seen)
        EXPECT_GT(count, 800) << value;  // 1000 expected each
    EXPECT_EQ(engine::Random::Range(4, 4), 4) << "an empty range answers its start";
    EXPECT_EQ(engine::Random::Range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysInsideAndSpreads) {
    engine::Random::Seed(5);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 10000; ++i) {
        const float v = engine::Random::Range(-8.0f, -5.0f);
        ASSERT_GE(v, -8.0f);
        ASSERT_LE(v, -5.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        const float unit = engine::Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
    }
    EXPECT_LT(low, -7.9f);
    EXPECT_GT(high, -5.1f);
}

}  // namespace
