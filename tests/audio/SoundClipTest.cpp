/*
 * Checks that a SoundClip built from a file or from PcmData either holds a complete OpenAL buffer
 * or is empty with exactly one error logged. Parameterised suites cover playable formats,
 * unreadable files and unplayable PCM, while single tests cover a directory path and a stray
 * trailing byte. File cases write their bytes with WavBuilder, load them through the SoundClip
 * constructor, then compare the clip's own getters and the captured log with what is expected. For
 * playable clips the buffer is also queried through OpenAL, so a wrong upload shows even when the
 * getters are right.
 */
#include "engine/audio/SoundClip.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "AudioTestSupport.h"
#include "WavBuilder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using test::WavBuilder;
using Bytes = std::vector<std::uint8_t>;

// Gives a repeatable pattern that wraps inside the sample range: unsigned for 8 bits, where i = 37
// gives 259 % 256 = 3, and signed for 16 bits, starting at -32768 and wrapping at i = 66 to 266 -
// 32768 = -32502. The count is in samples, so callers multiply frames by channels.
std::vector<int> Ramp(int count, int bits) {
    std::vector<int> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(bits == 8 ? (i * 7) % 256 : (i * 997) % 65536 - 32768);
    return samples;
}

struct FormatCase {
    int channels;
    int bits;
    int rate;
    int frames;
};

class SoundClipFromFile : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SoundClipFromFile, LoadsIntoABufferOfTheSameFormat) {
    const FormatCase& c = GetParam();
    WavBuilder::Format format;
    format.channels = static_cast<std::uint16_t>(c.channels);
    format.bits = static_cast<std::uint16_t>(c.bits);
    format.sampleRate = static_cast<std::uint32_t>(c.rate);
    const std::string path = test::TempPath("clip.wav");
    ASSERT_TRUE(test::WriteBytes(
        path, WavBuilder().Fmt(format).Data(Ramp(c.frames * c.channels, c.bits), c.bits).Bytes()));

    AudioDevice device;
    ASSERT_FALSE(device.IsSilent());
    // Capturing starts once the device is open, so the check for an empty log concerns the clip
    // alone.
    LogCapture capture;
    SoundClip clip(device, path);
    EXPECT_TRUE(capture.Lines().empty());
    ASSERT_FALSE(clip.IsEmpty());
    EXPECT_EQ(clip.Name(), path);
    EXPECT_EQ(clip.Channels(), c.channels);
    EXPECT_EQ(clip.BitsPerSample(), c.bits);
    EXPECT_EQ(clip.SampleRate(), c.rate);
    EXPECT_EQ(clip.FrameCount(), static_cast<std::size_t>(c.frames));
    EXPECT_FLOAT_EQ(clip.DurationSeconds(), static_cast<float>(c.frames) / c.rate);

    // What OpenAL holds, read back from it.
    ASSERT_EQ(alIsBuffer(clip.BufferId()), AL_TRUE);
    ALint value = 0;
    alGetBufferi(clip.BufferId(), AL_FREQUENCY, &value);
    EXPECT_EQ(value, c.rate);
    alGetBufferi(clip.BufferId(), AL_CHANNELS, &value);
    EXPECT_EQ(value, c.channels);
    alGetBufferi(clip.BufferId(), AL_BITS, &value);
    EXPECT_EQ(value, c.bits);
    alGetBufferi(clip.BufferId(), AL_SIZE, &value);
    // AL_SIZE is in bytes over all channels: 300 stereo 16-bit frames give 300 * 2 * 16 / 8 =
    // 1200.
    EXPECT_EQ(value, c.frames * c.channels * c.bits / 8);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundClipFromFile,
                         ::testing::Values(FormatCase{1, 16, 44100, 441}, FormatCase{2, 16, 22050, 300},
                                           FormatCase{1, 8, 8000, 123}, FormatCase{2, 8, 11025, 77}),
                         [](const auto& info) {
                             const FormatCase& c = info.param;
                             // Test names within a suite must be unique, and this one is built
                             // from channels and bits only, as in "Mono16". A second case with the
                             // same pair but another rate would clash.
                             return std::string(c.channels == 1 ? "Mono" : "Stereo") + std::to_string(c.bits);
                         });

struct BadFileCase {
    const char* name;
    std::function<Bytes()> make;  // nullptr: no file at all
    const char* reason;
};

class SoundClipBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SoundClipBadFile, GivesAnEmptyClipAndOneErrorLine) {
    const BadFileCase& c = GetParam();
    const std::string path = test::TempPath("bad.wav");
    if (c.make) {
        ASSERT_TRUE(test::WriteBytes(path, c.make()));
    } else {
        // A std::function made from nullptr tests as false. Removing the path makes sure that a
        // file left there earlier cannot turn the missing-file case into a successful load.
        std::remove(path.c_str());
    }
    AudioDevice device;
    LogCapture capture;
    SoundClip clip(device, path);
    EXPECT_TRUE(clip.IsEmpty());
    EXPECT_EQ(clip.BufferId(), 0u);
    EXPECT_EQ(clip.DurationSeconds(), 0.0f);
    // Exactly one line, so a failure must not be reported a second time, for example as a clip
    // without samples.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.Lines()[0].text, "Audio: cannot load '" + path + "': " + c.reason);
}

Bytes ValidFile() {
    return WavBuilder().Fmt(WavBuilder::Format{}).Data(Ramp(100, 16), 16).Bytes();
}

const BadFileCase kBadFiles[] = {
    {"Missing", nullptr, "cannot open the file"},
    {"Empty", [] { return Bytes{}; }, "too short for a RIFF header"},
    {"TruncatedHeader",
     [] {
         Bytes b = ValidFile();
         // The RIFF header takes 12 bytes and the chunk header 8, so a cut at 30 leaves 10 of the
         // 16 bytes that the 'fmt ' chunk declares.
         b.resize(30);
         return b;
     },
     "'fmt ' chunk runs past the end of the file"},
    {"DataLongerThanFile",
     [] { return WavBuilder().Fmt(WavBuilder::Format{}).Chunk("data", Bytes(64, 1), 100000).Bytes(); },
     "'data' chunk runs past the end of the file"},
    {"Garbage", [] { return Bytes(200, 0xA5); }, "not a RIFF/WAVE file"},
};

INSTANTIATE_TEST_SUITE_P(Files, SoundClipBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundClip, DirectoryGivesAnEmptyClip) {
    AudioDevice device;
    LogCapture capture;
    SoundClip clip(device, ::testing::TempDir());
    EXPECT_TRUE(clip.IsEmpty());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    // rfind with start position 0 matches only at the beginning, so this tests the prefix and
    // leaves the reason after it open.
    EXPECT_EQ(capture.Lines()[0].text.rfind("Audio: cannot load '" + ::testing::TempDir() + "': ", 0), 0u);
}

struct PcmCase {
    const char* name;
    int channels;
    int bits;
    int rate;
    // A byte count and not a frame count, so that a case can describe less than one frame: 3 bytes
    // where a stereo 16-bit frame needs 4.
    std::size_t bytes;
};

class SoundClipBadPcm : public ::testing::TestWithParam<PcmCase> {};

TEST_P(SoundClipBadPcm, GivesAnEmptyClipAndOneErrorLine) {
    const PcmCase& c = GetParam();
    PcmData pcm;
    pcm.channels = c.channels;
    pcm.bitsPerSample = c.bits;
    pcm.sampleRate = c.rate;
    // Apart from the cases about size, there are 600 bytes of data, so the format field under test
    // is the only ground for refusing the clip.
    pcm.bytes.assign(c.bytes, 0x40);
    AudioDevice device;
    LogCapture capture;
    SoundClip clip(device, pcm, "made");
    EXPECT_TRUE(clip.IsEmpty());
    EXPECT_EQ(clip.BufferId(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Audio: clip 'made' has no playable samples"), 1);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundClipBadPcm,
                         ::testing::Values(PcmCase{"ThreeChannels", 3, 16, 44100, 600},
                                           PcmCase{"TwentyFourBit", 1, 24, 44100, 600},
                                           PcmCase{"NoRate", 1, 16, 0, 600},
                                           PcmCase{"NoSamples", 1, 16, 44100, 0},
                                           PcmCase{"LessThanAFrame", 2, 16, 44100, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trailing odd byte is not a whole frame; the clip keeps the whole frames and uploads them.
TEST(SoundClip, PcmWithStrayByteUploadsWholeFrames) {
    PcmData pcm = test::SinePcm(440, 0.01, 0.5);
    const std::size_t frames = pcm.FrameCount();
    // The frame count was taken before this byte was added, so it stands for the whole frames
    // only. The samples are mono 16-bit, hence two bytes per frame in the size check below.
    pcm.bytes.push_back(0);
    AudioDevice device;
    SoundClip clip(device, pcm, "odd");
    ASSERT_NE(clip.BufferId(), 0u);
    EXPECT_EQ(clip.FrameCount(), frames);
    ALint size = 0;
    alGetBufferi(clip.BufferId(), AL_SIZE, &size);
    EXPECT_EQ(size, static_cast<ALint>(frames * 2));
}

}  // namespace
}  // namespace engine
