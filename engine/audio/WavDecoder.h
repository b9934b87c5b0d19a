#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/PcmData.h"

namespace engine {

// Reads RIFF/WAVE images holding 8- or 16-bit PCM, mono or stereo. Every read is bounds-checked against
// the given size, so truncated or hostile files fail cleanly instead of reading past the buffer.
class WavDecoder {
public:
    // On success fills `out` and returns true. On failure leaves `out` empty, sets `error` to a short
    // reason and returns false.
    static bool Decode(const std::uint8_t* bytes, std::size_t size, PcmData& out, std::string& error);
};

}  // namespace engine
