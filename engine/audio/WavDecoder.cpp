#include "engine/audio/WavDecoder.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;
// KSDATAFORMAT_SUBTYPE_PCM as stored in a file: writers such as sox and OpenAL's wave output use the
// extensible header even for plain PCM.
constexpr std::uint8_t kPcmSubformat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool HasTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// Chunk ids of a garbage file can hold any byte; keep log lines printable.
std::string PrintableTag(const std::uint8_t* p) {
    std::string tag;
    for (int i = 0; i < 4; ++i)
        tag += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
    return tag;
}

bool Fail(PcmData& out, std::string& error, std::string reason) {
    out = PcmData{};
    error = std::move(reason);
    return false;
}

}  // namespace

bool WavDecoder::Decode(const std::uint8_t* bytes, std::size_t size, PcmData& out, std::string& error) {
    out = PcmData{};
    error.clear();
    if (bytes == nullptr || size < 12)
        return Fail(out, error, "too short for a RIFF header");
    if (!HasTag(bytes, "RIFF") || !HasTag(bytes + 8, "WAVE"))
        return Fail(out, error, "not a RIFF/WAVE file");

    // 64-bit offsets: a chunk size near 4 GiB must not wrap around on 32-bit targets (WebAssembly).
    // The RIFF size field is often wrong in files found in the wild, so chunks are bounded by the real
    // size instead of by that field.
    const std::uint64_t end = size;
    std::uint64_t pos = 12;
    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    while (end - pos >= 8) {
        const std::uint8_t* header = bytes + pos;
        const std::uint32_t chunkSize = ReadU32(header + 4);
        const std::uint64_t body = pos + 8;
        const bool isFmt = HasTag(header, "fmt ");
        const bool isData = HasTag(header, "data");
        if (chunkSize > end - body) {
            if (isFmt || isData) {
                return Fail(out, error, "'" + PrintableTag(header) + "' chunk runs past the end of the file");
            }
            break;  // A cut-off trailing chunk of another kind (LIST, cue) does not matter.
        }
        if (isFmt && fmt == nullptr) {
            fmt = bytes + body;
            fmtSize = chunkSize;
        } else if (isData && data == nullptr) {
            data = bytes + body;
            dataSize = chunkSize;
        }
        pos = body + chunkSize + (chunkSize & 1u);  // Chunks are padded to an even size.
        if (pos > end)
            break;
    }
    if (fmt == nullptr)
        return Fail(out, error, "no 'fmt ' chunk");
    if (data == nullptr)
        return Fail(out, error, "no 'data' chunk");
    if (fmtSize < 16)
        return Fail(out, error, "'fmt ' chunk too short");

    std::uint16_t format = ReadU16(fmt);
    const std::uint16_t channels = ReadU16(fmt + 2);
    const std::uint32_t sampleRate = ReadU32(fmt + 4);
    const std::uint16_t blockAlign = ReadU16(fmt + 12);
    const std::uint16_t bits = ReadU16(fmt + 14);
    if (format == kFormatExtensible) {
        if (fmtSize < 40)
            return Fail(out, error, "extensible 'fmt ' chunk too short");
        if (std::memcmp(fmt + 24, kPcmSubformat, sizeof(kPcmSubformat)) != 0) {
            return Fail(out, error, "extensible format is not PCM");
        }
        format = kFormatPcm;
    }
    if (format != kFormatPcm)
        return Fail(out, error, "format " + std::to_string(format) + " is not PCM");
    if (channels != 1 && channels != 2) {
        return Fail(out, error, std::to_string(channels) + " channels (only mono and stereo)");
    }
    if (bits != 8 && bits != 16) {
        return Fail(out, error, std::to_string(bits) + " bits per sample (only 8 and 16)");
    }
    if (sampleRate == 0 || sampleRate > kMaxSampleRate) {
        return Fail(out, error, "sample rate " + std::to_string(sampleRate) + " out of range");
    }
    const std::uint32_t frameBytes = channels * (bits / 8u);
    if (blockAlign != frameBytes)
        return Fail(out, error, "block align does not match the format");

    // A partial frame at the end is dropped rather than rejected: some writers cut files mid-frame.
    const std::uint32_t frames = dataSize / frameBytes;
    if (frames == 0)
        return Fail(out, error, "'data' chunk holds no samples");
    const std::size_t byteCount = static_cast<std::size_t>(frames) * frameBytes;

    out.channels = channels;
    out.bitsPerSample = bits;
    out.sampleRate = static_cast<int>(sampleRate);
    out.bytes.resize(byteCount);
    if (bits == 8) {
        std::memcpy(out.bytes.data(), data, byteCount);
    } else {
        // Files are little-endian; OpenAL wants the machine's order.
        for (std::size_t i = 0; i + 1 < byteCount; i += 2) {
            const std::int16_t sample = static_cast<std::int16_t>(ReadU16(data + i));
            std::memcpy(out.bytes.data() + i, &sample, sizeof(sample));
        }
    }
    return true;
}

}  // namespace engine
