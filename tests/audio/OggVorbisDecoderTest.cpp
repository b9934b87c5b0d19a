/*
 * Decodes a small Ogg Vorbis file and compares it with the WAV it was made from, then feeds the
 * decoder damaged input. Compression is lossy, so the waveforms are compared by correlation and
 * not sample by sample. Broken headers must be refused with a reason and cleared output, while a
 * stream cut inside its audio must still give the part before the cut. The last test takes both
 * files through SoundClip on an open device.
 */
#include "engine/audio/OggVorbisDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// tests/audio/fixtures/button.ogg is resources/Sound/button.wav through `oggenc -q 0`, the way the web
// build ships it.
const std::string kOggFixture = std::string(AUDIO_TEST_FIXTURE_DIR) + "/button.ogg";
const std::string kSourceWav = std::string(AUDIO_TEST_SOUND_DIR) + "/button.wav";

// Scales 16-bit samples to the range from -1 up to just below 1: -32768 becomes -1 and 16384
// becomes 0.5. Channels stay interleaved, and memcpy avoids reading the bytes through a misaligned
// pointer.
std::vector<float> Samples(const PcmData& pcm) {
    std::vector<float> samples(pcm.bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t value;
        std::memcpy(&value, pcm.bytes.data() + 2 * i, 2);
        samples[i] = value / 32768.0f;
    }
    return samples;
}

// Normalised correlation of the first `count` samples: 1 for the same waveform.
double Correlation(const std::vector<float>& a, const std::vector<float>& b, std::size_t count) {
    // Dividing by both energies cancels loudness: if b is twice a, ab is 2 and bb is 4 times aa,
    // so the result is 2 / sqrt(4) = 1. Silence gives 0 / 0, a NaN, which fails the comparison in
    // the test.
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

TEST(OggVorbisDecoder, DecodesTheShippedSoundToTheSourceWaveform) {
    Bytes ogg, wav;
    ASSERT_TRUE(test::ReadBytes(kOggFixture, ogg));
    ASSERT_TRUE(test::ReadBytes(kSourceWav, wav));
    PcmData decoded, source;
    std::string error;
    ASSERT_TRUE(OggVorbisDecoder::Decode(ogg.data(), ogg.size(), decoded, error)) << error;
    ASSERT_TRUE(WavDecoder::Decode(wav.data(), wav.size(), source, error)) << error;

    EXPECT_EQ(decoded.channels, source.channels);
    EXPECT_EQ(decoded.bitsPerSample, 16);
    EXPECT_EQ(decoded.sampleRate, source.sampleRate);
    EXPECT_EQ(decoded.FrameCount(), source.FrameCount());
    // Lossy, but the same sound: a wrong byte order, channel layout or offset loses the correlation.
    const auto a = Samples(decoded), b = Samples(source);
    // The frame counts are only expected to match, not asserted, so the shorter length keeps the
    // loop inside both vectors.
    EXPECT_GT(Correlation(a, b, std::min(a.size(), b.size())), 0.95);
}

struct BadInput {
    const char* name;
    Bytes bytes;
};

class OggVorbisDecoderRejects : public ::testing::TestWithParam<BadInput> {};

// The output starts with a channel count already set, so the test also catches a decoder that
// returns early without clearing it.
TEST_P(OggVorbisDecoderRejects, WithAReasonAndNoSamples) {
    const Bytes& bytes = GetParam().bytes;
    PcmData pcm;
    pcm.channels = 1;  // left over from an earlier use
    std::string error;
    EXPECT_FALSE(OggVorbisDecoder::Decode(bytes.data(), bytes.size(), pcm, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(pcm.Empty());
    EXPECT_EQ(pcm.channels, 0);
}

// A size beyond the file gives the whole file. The read isn't checked here; if it fails, the
// result is empty.
Bytes FixturePrefix(std::size_t size) {
    Bytes bytes;
    test::ReadBytes(kOggFixture, bytes);
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// The bytes follow a fixed formula cut to 8 bits, starting 11, 48, 85, so the garbage is the same
// in every run.
Bytes OggSThenGarbage() {
    Bytes bytes = {'O', 'g', 'g', 'S'};
    for (int i = 0; i < 500; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OggVorbisDecoderRejects,
    ::testing::Values(BadInput{"Empty", {}}, BadInput{"JustTheMagic", {'O', 'g', 'g', 'S'}},
                      BadInput{"Wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
                      BadInput{"CutInTheHeaders", FixturePrefix(60)}, BadInput{"Garbage", OggSThenGarbage()}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the third Ogg page begins: the first two hold the stream's headers, the audio follows.
std::size_t AudioPagesStart(const Bytes& ogg) {
    std::size_t pos = 0;
    for (int page = 0; page < 2 && pos + 27 <= ogg.size(); ++page) {
        // An Ogg page starts with 27 fixed bytes, the last of which counts the segments. A table
        // with one length per segment follows, and the body is as long as their sum. One segment
        // of 30 bytes makes a page of 27 + 1 + 30 = 58 bytes.
        const std::size_t segments = ogg[pos + 26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments && pos + 27 + i < ogg.size(); ++i)
            body += ogg[pos + 27 + i];
        pos += 27 + segments + body;
    }
    return pos;
}

TEST(OggVorbisDecoder, AStreamCutShortKeepsWhatCameBeforeTheCut) {
    Bytes whole;
    ASSERT_TRUE(test::ReadBytes(kOggFixture, whole));
    PcmData full, cut;
    std::string error;
    ASSERT_TRUE(OggVorbisDecoder::Decode(whole.data(), whole.size(), full, error)) << error;
    const std::size_t audioStart = AudioPagesStart(whole);
    // The page walk can end at or past the end of a short file, which would leave no audio to cut.
    ASSERT_LT(audioStart, whole.size());
    // Cuts halfway through the audio, so the headers stay whole: with audio from byte 4000 of
    // 6000, the first 5000 bytes are kept.
    const Bytes half = FixturePrefix((audioStart + whole.size()) / 2);
    ASSERT_TRUE(OggVorbisDecoder::Decode(half.data(), half.size(), cut, error)) << error;
    // Both bounds are needed: some sound must survive, yet less than the full length.
    EXPECT_GT(cut.FrameCount(), 0u);
    EXPECT_LT(cut.FrameCount(), full.FrameCount());
}

TEST(OggVorbisDecoder, ASoundClipLoadsAnOggFileLikeAWav) {
    AudioDevice device;
    ASSERT_FALSE(device.IsSilent());
    // Starts after the device has opened, so that only lines from loading the two clips would
    // count.
    LogCapture capture;
    SoundClip ogg(device, kOggFixture);
    SoundClip wav(device, kSourceWav);
    EXPECT_TRUE(capture.Lines().empty());
    ASSERT_FALSE(ogg.IsEmpty());
    EXPECT_EQ(ogg.Channels(), wav.Channels());
    EXPECT_FLOAT_EQ(ogg.DurationSeconds(), wav.DurationSeconds());
}

}  // namespace
}  // namespace engine
