#pragma once

#include <cstdint>

namespace soundgen {

// A small xorshift generator: the same seed gives the same sounds on every machine and standard
// library (std:: distributions are not specified bit for bit).
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1].
    float Signed() { return static_cast<float>(Next() >> 8) / 8388607.5f - 1.0f; }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }

private:
    std::uint32_t state_;
};

}  // namespace soundgen
