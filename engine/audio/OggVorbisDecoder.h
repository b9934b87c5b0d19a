#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/PcmData.h"

namespace engine {

// Reads Ogg Vorbis images (mono or stereo) into 16-bit PCM through stb_vorbis. The web build ships
// its sounds this way: a tenth of the size of the same sound as a WAV file.
class OggVorbisDecoder {
public:
    // True when the bytes begin like an Ogg stream ("OggS").
    static bool LooksLikeOgg(const std::uint8_t* bytes, std::size_t size);
    // On success fills `out` and returns true. On failure leaves `out` empty, sets `error` to a short
    // reason and returns false.
    static bool Decode(const std::uint8_t* bytes, std::size_t size, PcmData& out, std::string& error);
};

}  // namespace engine
