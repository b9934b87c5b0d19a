/*
 * Checks WavDecoder::Decode on WAV files built in memory, with no audio device involved. Two
 * tables drive most of it: valid files must give the exact format and samples, and broken ones
 * must give a matching reason and an empty PcmData. Both tables store functions that build the
 * bytes when the test runs. Two further tests cut a valid file at each length and damage it at
 * random, looking for results that contradict themselves or the input size.
 */
#include "engine/audio/WavDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "WavBuilder.h"

namespace engine {
namespace {

using test::WavBuilder;
using Bytes = std::vector<std::uint8_t>;

// Samples as the decoder hands them out: raw bytes for 8-bit, signed values for 16-bit.
std::vector<int> DecodedSamples(const PcmData& pcm) {
    std::vector<int> samples;
    if (pcm.bitsPerSample == 8) {
        for (std::uint8_t byte : pcm.bytes)
            samples.push_back(byte);
    } else {
        // Testing i + 1 keeps the two-byte read inside the buffer when the length is odd. The
        // memcpy avoids reading a 16-bit value through a byte pointer that may not be aligned for
        // it.
        for (std::size_t i = 0; i + 1 < pcm.bytes.size(); i += 2) {
            std::int16_t sample;
            std::memcpy(&sample, pcm.bytes.data() + i, 2);
            samples.push_back(sample);
        }
    }
    return samples;
}

WavBuilder::Format Fmt(int channels, int bits, int rate = 22050) {
    WavBuilder::Format f;
    f.channels = static_cast<std::uint16_t>(channels);
    f.bits = static_cast<std::uint16_t>(bits);
    f.sampleRate = static_cast<std::uint32_t>(rate);
    return f;
}

// The lists include both ends of the sample range and values around zero, or around 128 for 8
// bits, where a mistake in sign or byte order would show. Stereo lists interleave left and right,
// so their length must be even. They stand above the case tables because those copy them during
// static initialisation.
const std::vector<int> kMono16 = {0, 1, -1, 1000, -1000, 32767, -32768, 12345};
const std::vector<int> kStereo16 = {100, -100, 32767, -32768, -2, 2};
const std::vector<int> kMono8 = {0, 1, 127, 128, 200, 255};
const std::vector<int> kStereo8 = {0, 255, 128, 128, 10, 250};

struct ValidCase {
    const char* name;
    // Called inside the test, not while the table is built. The subformat constants of WavBuilder
    // are initialised in another source file, in no fixed order relative to this table, so they
    // may only be read once main has started.
    std::function<Bytes()> make;
    int channels;
    int bits;
    int rate;
    std::vector<int> samples;
};

class WavDecoderValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(WavDecoderValid, DecodesFormatAndSamples) {
    const ValidCase& c = GetParam();
    const Bytes bytes = c.make();
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(WavDecoder::Decode(bytes.data(), bytes.size(), pcm, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.bitsPerSample, c.bits);
    EXPECT_EQ(pcm.sampleRate, c.rate);
    // Samples count each channel separately: {1, 2, 3, 4} in stereo is 4 / 2 = 2 frames.
    EXPECT_EQ(pcm.FrameCount(), c.samples.size() / c.channels);
    EXPECT_EQ(DecodedSamples(pcm), c.samples);
}

const ValidCase kValidCases[] = {
    {"Mono16", [] { return WavBuilder().Fmt(Fmt(1, 16)).Data(kMono16, 16).Bytes(); }, 1, 16, 22050, kMono16},
    {"Stereo16", [] { return WavBuilder().Fmt(Fmt(2, 16, 48000)).Data(kStereo16, 16).Bytes(); }, 2, 16, 48000,
     kStereo16},
    {"Mono8", [] { return WavBuilder().Fmt(Fmt(1, 8, 8000)).Data(kMono8, 8).Bytes(); }, 1, 8, 8000, kMono8},
    {"Stereo8", [] { return WavBuilder().Fmt(Fmt(2, 8, 11025)).Data(kStereo8, 8).Bytes(); }, 2, 8, 11025,
     kStereo8},
    {"ExtensiblePcm",
     [] {
         // The outer tag does not say PCM here, so the decoder has to take the answer from the
         // subformat.
         return WavBuilder().ExtensibleFmt(Fmt(2, 16), WavBuilder::kPcmSubformat).Data(kStereo16, 16).Bytes();
     },
     2, 16, 22050, kStereo16},
    {"LongerFmtChunk", [] { return WavBuilder().Fmt(Fmt(1, 16), 2).Data(kMono16, 16).Bytes(); }, 1, 16, 22050,
     kMono16},
    // An odd-sized chunk is followed by a pad byte that must be skipped.
    {"OddChunkBeforeFmt",
     [] {
         // The 3-byte body is followed by one pad byte. A decoder that moved on by 3 would read
         // the next chunk header one byte early and miss 'fmt '.
         return WavBuilder().Chunk("LIST", {1, 2, 3}).Fmt(Fmt(1, 16)).Data(kMono16, 16).Bytes();
     },
     1, 16, 22050, kMono16},
    {"DataBeforeFmt", [] { return WavBuilder().Data(kMono8, 8).Fmt(Fmt(1, 8)).Bytes(); }, 1, 8, 22050,
     kMono8},
    {"WrongRiffSize", [] { return WavBuilder().Fmt(Fmt(1, 16)).Data(kMono16, 16).Bytes(0xFFFFFFF0); }, 1, 16,
     22050, kMono16},
    {"PartialLastFrameDropped",
     [] {
         // Five 16-bit samples are 10 bytes and a stereo frame is 4, so two frames (8 bytes) are
         // kept and the fifth sample is dropped.
         return WavBuilder().Fmt(Fmt(2, 16)).Data({1, 2, 3, 4, 5}, 16).Bytes();
     },
     2,
     16,
     22050,
     {1, 2, 3, 4}},
    {"TruncatedTrailingChunkIgnored",
     [] {
         // The last chunk claims 1000 bytes but has 2. By then both needed chunks have been read,
         // so the overrun is harmless; the same overrun in 'fmt ' or 'data' is an error in the
         // table of bad files.
         return WavBuilder().Fmt(Fmt(1, 16)).Data(kMono16, 16).Chunk("LIST", {1, 2}, 1000).Bytes();
     },
     1, 16, 22050, kMono16},
};

INSTANTIATE_TEST_SUITE_P(Files, WavDecoderValid, ::testing::ValuesIn(kValidCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::function<Bytes()> make;
    // Searched for as a substring, so a case pins down the reason without fixing the whole
    // message.
    const char* errorPart;
};

class WavDecoderBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavDecoderBad, FailsWithReasonAndEmptyOutput) {
    const BadCase& c = GetParam();
    const Bytes bytes = c.make();
    PcmData pcm;
    pcm.channels = 2;  // Stale content must not survive a failed decode.
    pcm.bytes = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(WavDecoder::Decode(bytes.data(), bytes.size(), pcm, error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << "error was: " << error;
    EXPECT_TRUE(pcm.Empty());
    EXPECT_TRUE(pcm.bytes.empty());
    // Besides the samples, the format must be reset too, so that a caller cannot mistake the stale
    // 2 channels for a result.
    EXPECT_EQ(pcm.channels, 0);
}

Bytes ValidMono16() {
    return WavBuilder().Fmt(Fmt(1, 16)).Data(kMono16, 16).Bytes();
}

// Works on its own copy. A size beyond the current one would append zeros instead of cutting, so
// callers pass a smaller one.
Bytes Cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

WavBuilder::Format WithBlockAlign(WavBuilder::Format f, int blockAlign) {
    f.blockAlign = blockAlign;
    return f;
}

WavBuilder::Format WithTag(WavBuilder::Format f, int tag) {
    f.tag = static_cast<std::uint16_t>(tag);
    return f;
}

// Apart from the damage named by the case, the files are kept well formed, so the decoder reaches
// the check in question. The cut at 12 + 8 + 10 skips the RIFF header and the chunk header and
// leaves 10 of the 16 format bytes.
const BadCase kBadCases[] = {
    {"Empty", [] { return Bytes{}; }, "too short"},
    {"TruncatedRiffHeader", [] { return Cut(ValidMono16(), 10); }, "too short"},
    {"TruncatedInFmt", [] { return Cut(ValidMono16(), 12 + 8 + 10); }, "'fmt ' chunk runs past"},
    {"TruncatedInData", [] { return Cut(ValidMono16(), ValidMono16().size() - 3); },
     "'data' chunk runs past"},
    {"DataLongerThanFile",
     [] {
         return WavBuilder().Fmt(Fmt(1, 16)).Chunk("data", {1, 2, 3, 4}, 0x7FFFFFFF).Bytes();
     },
     "'data' chunk runs past"},
    {"DataSizeNear4GiB",
     [] {
         // The data body starts at offset 12 + 24 + 8 = 44. In 32-bit arithmetic 44 + 0xFFFFFFFF
         // wraps round to 43, which would seem to lie inside the file, so the bounds check must
         // not overflow.
         return WavBuilder().Fmt(Fmt(1, 16)).Chunk("data", {1, 2, 3, 4}, 0xFFFFFFFF).Bytes();
     },
     "'data' chunk runs past"},
    {"Garbage",
     [] { return Bytes{0x13, 0x37, 0xFF, 0x00, 0x42, 0x99, 0x01, 0x02, 0xAB, 0xCD, 0xEF, 0x10, 0x20}; },
     "not a RIFF/WAVE"},
    {"RiffButNotWave",
     [] {
         Bytes b = ValidMono16();
         // Bytes 8 to 11 hold the form type, after "RIFF" and the size. The rest stays valid, so
         // only this field can cause the refusal.
         std::memcpy(b.data() + 8, "AVI ", 4);
         return b;
     },
     "not a RIFF/WAVE"},
    {"NoFmt", [] { return WavBuilder().Data(kMono16, 16).Bytes(); }, "no 'fmt '"},
    {"NoData", [] { return WavBuilder().Fmt(Fmt(1, 16)).Bytes(); }, "no 'data'"},
    {"FmtTooShort", [] { return WavBuilder().Fmt(Fmt(1, 16), -2).Data(kMono16, 16).Bytes(); }, "too short"},
    {"FloatFormat", [] { return WavBuilder().Fmt(WithTag(Fmt(1, 32), 3)).Data(kMono16, 16).Bytes(); },
     "not PCM"},
    {"ExtensibleFloat",
     [] {
         // Differs from the accepted extensible file in its subformat, so accepting the outer tag
         // alone would let this one through.
         return WavBuilder().ExtensibleFmt(Fmt(1, 16), WavBuilder::kFloatSubformat).Data(kMono16, 16).Bytes();
     },
     "not PCM"},
    {"TwentyFourBit", [] { return WavBuilder().Fmt(Fmt(1, 24)).Data(kMono16, 16).Bytes(); }, "24 bits"},
    {"ThreeChannels", [] { return WavBuilder().Fmt(Fmt(3, 16)).Data(kMono16, 16).Bytes(); }, "3 channels"},
    {"ZeroChannels", [] { return WavBuilder().Fmt(Fmt(0, 16)).Data(kMono16, 16).Bytes(); }, "0 channels"},
    {"ZeroSampleRate", [] { return WavBuilder().Fmt(Fmt(1, 16, 0)).Data(kMono16, 16).Bytes(); },
     "sample rate"},
    {"BlockAlignMismatch",
     [] { return WavBuilder().Fmt(WithBlockAlign(Fmt(2, 16), 2)).Data(kStereo16, 16).Bytes(); },
     "block align"},
    {"EmptyData", [] { return WavBuilder().Fmt(Fmt(1, 16)).Data({}, 16).Bytes(); }, "no samples"},
    {"DataShorterThanOneFrame", [] { return WavBuilder().Fmt(Fmt(2, 16)).Data({7}, 16).Bytes(); },
     "no samples"},
};

INSTANTIATE_TEST_SUITE_P(Files, WavDecoderBad, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavDecoder, NullPointerFails) {
    PcmData pcm;
    std::string error;
    // The size is not zero, so a length check alone cannot catch this; the pointer itself has to
    // be tested.
    EXPECT_FALSE(WavDecoder::Decode(nullptr, 100, pcm, error));
    EXPECT_FALSE(error.empty());
}

// Every cut of a valid file, from nothing up to one byte short, must fail; run under AddressSanitizer
// this also proves no read goes past the given size (each prefix is copied into a buffer of its own).
TEST(WavDecoder, EveryTruncationFails) {
    // The file is 12 + 12 + 24 + 20 = 68 bytes long. Its last chunk is 'data' with an even 12-byte
    // body, so no pad byte ends the file and even the shortest cut removes part of a sample.
    const Bytes full = WavBuilder().Chunk("LIST", {9, 9, 9}).Fmt(Fmt(2, 16)).Data(kStereo16, 16).Bytes();
    for (std::size_t size = 0; size < full.size(); ++size) {
        const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        PcmData pcm;
        std::string error;
        EXPECT_FALSE(WavDecoder::Decode(prefix.data(), prefix.size(), pcm, error)) << "size " << size;
        EXPECT_TRUE(pcm.bytes.empty()) << "size " << size;
    }
}

// Randomly damaged files may decode or not, but whatever comes out must be a consistent format whose
// samples fit inside the input.
TEST(WavDecoder, DamagedFilesGiveConsistentResults) {
    const Bytes valid = WavBuilder().Chunk("LIST", {9, 9, 9}).Fmt(Fmt(2, 16)).Data(kStereo16, 16).Bytes();
    // A fixed seed makes each run damage the files in the same way, so a failure can be repeated.
    // It must not be 0, because the shifts and XORs below would then return 0 for ever.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = valid;
        const int flips = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        // Cuts 0 to 7 bytes off the end. Even one missing byte makes the data chunk run past the
        // end unless its header was damaged as well, so it is mainly the uncut rounds that can
        // decode.
        bytes.resize(bytes.size() - next() % 8);
        PcmData pcm;
        std::string error;
        if (WavDecoder::Decode(bytes.data(), bytes.size(), pcm, error)) {
            ++decoded;
            EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2);
            EXPECT_TRUE(pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16);
            EXPECT_GT(pcm.sampleRate, 0);
            EXPECT_GT(pcm.FrameCount(), 0u);
            EXPECT_EQ(pcm.bytes.size() % pcm.BytesPerFrame(), 0u);
            // Decoding copies samples and never expands them, so more output than input would mean
            // that a damaged size field was believed.
            EXPECT_LE(pcm.bytes.size(), bytes.size());
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(pcm.bytes.empty());
        }
    }
    // Damage inside samples leaves the file decodable: both outcomes must have been exercised.
    EXPECT_GT(decoded, 0);
    // If each round decoded, the failure branch above would never have been checked.
    EXPECT_LT(decoded, 3000);
}

}  // namespace
}  // namespace engine
