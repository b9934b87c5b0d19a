// The random source repeats under a seed and keeps to its bounds; the scenery stream repeats under the
// same seed without moving the game's source.

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

// Checks the shared random source, its scenery stream and separately built streams purely through
// the numbers they return. The shared source is process-wide state, so each test seeds it or
// builds a stream of its own before drawing; otherwise the results would depend on what ran
// earlier. Small helpers collect runs of raw draws into vectors, which lets whole sequences be
// compared at once.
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
    // The map holds only values that were drawn, in ascending order, so five keys running from 1
    // to 5 prove that the upper end, 6, is excluded.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 5);
    for (const auto& [value, count] : seen)
        EXPECT_GT(count, 800) << value;  // 1000 expected each
    EXPECT_EQ(engine::Random::Range(4, 4), 4) << "an empty range answers its start";
    // With the end excluded, -3 is the one value this range can give.
    EXPECT_EQ(engine::Random::Range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysInsideAndSpreads) {
    engine::Random::Seed(5);
    // Both start far outside the range, so the first draw replaces them.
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

// Does not seed: the draws go on from where the scenery stream stands, so callers seed first.
std::vector<uint32_t> SceneryDraws(int count) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(engine::Random::Scenery().NextU32());
    return draws;
}

TEST(Random, SceneryDrawsRepeatUnderTheSeedAndNeverShiftTheGamesSource) {
    const std::vector<uint32_t> game = Draws(7, 100);

    engine::Random::Seed(7);
    const std::vector<uint32_t> scenery = SceneryDraws(100);
    engine::Random::Seed(7);
    EXPECT_EQ(SceneryDraws(100), scenery) << "the same seed, the same scenery";
    EXPECT_NE(scenery, game) << "a sequence of its own";
    engine::Random::Seed(8);
    EXPECT_NE(SceneryDraws(100), scenery);

    // Scenery drawn between the game's draws, as buildings tinted during a race would be.
    engine::Random::Seed(7);
    std::vector<uint32_t> interleaved;
    for (int i = 0; i < 100; ++i) {
        // The values are dropped; only the advance matters. If both shared one state, the first
        // game draw here would be the fourth of the sequence.
        SceneryDraws(3);
        interleaved.push_back(engine::Random::NextU32());
    }
    EXPECT_EQ(interleaved, game);
}

// The stream is taken by value, so the draws advance this function's copy.
std::vector<uint32_t> StreamDraws(engine::RandomStream stream, int count) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(stream.NextU32());
    return draws;
}

TEST(Random, AStreamOfItsOwnKeepsToItsBoundsAndItsSeed) {
    EXPECT_EQ(StreamDraws(engine::RandomStream(42), 50), StreamDraws(engine::RandomStream(42), 50));
    EXPECT_NE(StreamDraws(engine::RandomStream(42), 50), StreamDraws(engine::RandomStream(43), 50));
    engine::RandomStream stream(42);
    for (int i = 0; i < 1000; ++i) {
        const float value = stream.Range(140.0f, 255.0f);
        ASSERT_GE(value, 140.0f);
        ASSERT_LE(value, 255.0f);
        const int pick = stream.Range(0, 3);
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
    }
}

}  // namespace
