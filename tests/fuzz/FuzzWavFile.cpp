// The sound file decoder: any bytes either decode to whole frames or are refused with a reason.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PcmData pcm;
    std::string error;
    if (!engine::WavDecoder::Decode(data, size, pcm, error) && error.empty())
        std::abort();  // a refusal always says why
    return 0;
}
