#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

// Assembles WAV images chunk by chunk, so tests can write valid files and break them on purpose.
class WavBuilder {
public:
    struct Format {
        std::uint16_t tag = 1;  // 1: PCM
        std::uint16_t channels = 1;
        std::uint32_t sampleRate = 44100;
        std::uint16_t bits = 16;
        int blockAlign = -1;  // -1: the value that matches the fields above
    };

    static const std::vector<std::uint8_t> kPcmSubformat;
    static const std::vector<std::uint8_t> kFloatSubformat;

    // A plain "fmt " chunk (16 bytes); `extraBytes` appends that many zero bytes or cuts it short.
    WavBuilder& Fmt(const Format& format, int extraBytes = 0);
    // A 40-byte extensible "fmt " chunk with the given subformat GUID.
    WavBuilder& ExtensibleFmt(const Format& format, const std::vector<std::uint8_t>& subformat);
    // A "data" chunk: 8-bit samples are raw unsigned bytes, 16-bit ones signed values.
    WavBuilder& Data(const std::vector<int>& samples, int bits);
    // Any chunk; `declaredSize` < 0 writes the body's true size, else that value into the size field.
    WavBuilder& Chunk(const std::string& tag, const std::vector<std::uint8_t>& body,
                      long long declaredSize = -1);

    // "RIFF", size, "WAVE" and the chunks; `riffSize` < 0 writes the true size.
    std::vector<std::uint8_t> Bytes(long long riffSize = -1) const;

    static std::vector<std::uint8_t> SampleBytes(const std::vector<int>& samples, int bits);

private:
    std::vector<std::uint8_t> chunks_;
};

}  // namespace engine::test
