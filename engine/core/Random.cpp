/*
 * Produces repeatable random numbers from a 128-bit state of four words. Seed expands one 64-bit
 * number into that state, and NextU32 advances it; the ranged and fractional draws are built on
 * NextU32. The static Random functions forward to one shared stream, while Scenery keeps a second.
 * Neither stream takes a lock.
 */
#include "Random.h"

namespace engine {
namespace {

// xoshiro128** with a splitmix64 seeding: small, fast and identical across standard libraries.
uint32_t Rotl(uint32_t x, int k) {
    // k has to lie between 1 and 31: with 0 the right shift would be by 32, which is undefined for
    // a 32-bit value.
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Mixed into the seed of the scenery stream, so it never runs in step with the game's source.
constexpr uint64_t kScenerySalt = 0x5CE7E2A1D0B1C0DEull;

RandomStream& GameStream() {
    static RandomStream stream;
    return stream;
}

}  // namespace

RandomStream::RandomStream() : s_{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u} {}

RandomStream::RandomStream(uint64_t seed) : RandomStream() {
    Seed(seed);
}

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x);
    const uint64_t b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero through every step and yield nothing but zeros.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0)
        s_[0] = 1;
}

uint32_t RandomStream::NextU32() {
    uint32_t* s = s_;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Subtracted in 64 bits, since the distance between two ints can exceed the int range: from
    // -2147483648 to 2147483647 it is 4294967295, which still fits the span.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // With a span of 6 the limit is 4294967292: the four draws from there up are thrown away, and
    // each remainder keeps 715827882 draws.
    uint32_t draw;
    do {
        draw = NextU32();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float RandomStream::Value() {
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, just below 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float RandomStream::Range(float min, float max) {
    const float unit = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);  // [0, 1]
    return min + (max - min) * unit;
}

void Random::Seed(uint64_t seed) {
    GameStream().Seed(seed);
    Scenery().Seed(seed ^ kScenerySalt);
}

uint32_t Random::NextU32() {
    return GameStream().NextU32();
}

int Random::Range(int minInclusive, int maxExclusive) {
    return GameStream().Range(minInclusive, maxExclusive);
}

float Random::Value() {
    return GameStream().Value();
}

float Random::Range(float min, float max) {
    return GameStream().Range(min, max);
}

RandomStream& Random::Scenery() {
    static RandomStream stream(kScenerySalt);
    return stream;
}

}  // namespace engine
