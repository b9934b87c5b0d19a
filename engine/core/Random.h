#pragma once

#include <cstdint>

namespace engine {

// A random sequence of its own, with the same generator as the game's source: its draws never
// move any other sequence. Identical across standard libraries, so a seed replays exactly.
class RandomStream {
public:
    RandomStream();
    explicit RandomStream(uint64_t seed);
    void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    float Range(float min, float max);
    // Float in [0, 1).
    float Value();
    uint32_t NextU32();

private:
    uint32_t s_[4];
};

// The game's one random source. Its sequence depends only on the seed, on every platform, so tests
// and headless runs that fix the seed replay exactly.
class Random {
public:
    // Seeds the game's source and, from the same seed, the scenery stream.
    static void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1).
    static float Value();
    static uint32_t NextU32();

    // The stream for looks that decide nothing (a building's tint): fixed by the same seed as the
    // game's source but apart from it, so scenery added to a scene or left out of it never shifts
    // the draws that decide a race.
    static RandomStream& Scenery();
};

}  // namespace engine
