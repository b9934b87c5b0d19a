#pragma once

#include <cstdint>

namespace engine {

// The game's one random source. Its sequence depends only on the seed, on every platform, so tests
// and headless runs that fix the seed replay exactly.
class Random {
public:
    static void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1).
    static float Value();
    static uint32_t NextU32();
};

}  // namespace engine
