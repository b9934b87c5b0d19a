#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Decoded sound samples, laid out the way OpenAL takes them: interleaved frames, 8-bit samples unsigned,
// 16-bit samples signed in the machine's byte order.
struct PcmData {
    int channels = 0;       // 1 or 2
    int bitsPerSample = 0;  // 8 or 16
    int sampleRate = 0;     // frames per second
    std::vector<std::uint8_t> bytes;

    std::size_t BytesPerFrame() const { return static_cast<std::size_t>(channels) * (bitsPerSample / 8); }
    std::size_t FrameCount() const { return BytesPerFrame() == 0 ? 0 : bytes.size() / BytesPerFrame(); }
    bool Empty() const { return FrameCount() == 0; }
};

}  // namespace engine
