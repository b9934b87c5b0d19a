/*
 * Turns an in-memory Ogg Vorbis image into interleaved 16-bit PCM. Decode checks the signature and
 * size, opens the stream, checks its format, then gathers samples into a vector and copies them to
 * the output at the end. Each failure goes through Fail, so a caller sees either complete output
 * or an empty one with a reason.
 */
#include "engine/audio/OggVorbisDecoder.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The implementation is compiled once elsewhere (Debian's libstb natively, engine/web for the browser).
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

// Far beyond any sound effect (ten minutes of stereo at 48 kHz); refuses a stream that claims more.
constexpr long long kMaxSamples = 10LL * 60 * 48000 * 2;

bool Fail(PcmData& out, std::string& error, std::string reason) {
    out = PcmData{};
    error = std::move(reason);
    return false;
}

}  // namespace

bool OggVorbisDecoder::LooksLikeOgg(const std::uint8_t* bytes, std::size_t size) {
    return bytes != nullptr && size >= 4 && std::memcmp(bytes, "OggS", 4) == 0;
}

bool OggVorbisDecoder::Decode(const std::uint8_t* bytes, std::size_t size, PcmData& out, std::string& error) {
    // Cleared up front so that reused arguments carry nothing over from an earlier call.
    out = PcmData{};
    error.clear();
    if (!LooksLikeOgg(bytes, size))
        return Fail(out, error, "not an Ogg stream");
    // stb_vorbis takes the length as an int, so larger sizes must be refused before the cast
    // below.
    if (size > static_cast<std::size_t>(INT_MAX))
        return Fail(out, error, "file too large");

    int openError = 0;
    stb_vorbis* stream = stb_vorbis_open_memory(bytes, static_cast<int>(size), &openError, nullptr);
    if (stream == nullptr)
        return Fail(out, error,
                    "not a readable Vorbis stream (stb_vorbis error " + std::to_string(openError) + ")");
    // The open stream is owned here, so each exit from this point on has to close it first.
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(stream);
        return Fail(out, error, std::to_string(info.channels) + " channels (only mono and stereo play)");
    }
    if (info.sample_rate == 0 || info.sample_rate > 384000) {
        stb_vorbis_close(stream);
        return Fail(out, error, "sample rate out of range");
    }

    // Decoded a packet at a time: a stream cut short keeps what came before the cut.
    std::vector<short> samples;
    short buffer[4096];
    for (;;) {
        // The 4096 counts shorts across all channels, while the result counts frames: a full
        // stereo read returns 2048 frames, which is 2048 * 2 = 4096 shorts.
        const int frames = stb_vorbis_get_samples_short_interleaved(stream, info.channels, buffer, 4096);
        if (frames <= 0)
            break;
        samples.insert(samples.end(), buffer, buffer + static_cast<std::size_t>(frames) * info.channels);
        // The limit of 57,600,000 also counts shorts, so mono at 48 kHz gets twenty minutes.
        // Testing after the append lets the vector pass it by at most one buffer.
        if (static_cast<long long>(samples.size()) > kMaxSamples) {
            stb_vorbis_close(stream);
            return Fail(out, error, "stream too long");
        }
    }
    stb_vorbis_close(stream);
    if (samples.empty())
        return Fail(out, error, "no samples in the stream");

    out.channels = info.channels;
    out.bitsPerSample = 16;
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.bytes.resize(samples.size() * sizeof(short));
    // A plain byte copy keeps the machine's own byte order, as PcmData requires.
    std::memcpy(out.bytes.data(), samples.data(), out.bytes.size());
    return true;
}

}  // namespace engine
