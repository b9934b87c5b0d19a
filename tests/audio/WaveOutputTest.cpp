#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/WavDecoder.h"

// These cases run with OpenAL Soft's wave writer as the output (ALSOFT_CONF, set up by CMake), so what
// a source plays ends up in a WAV file that the test reads back.
namespace engine {
namespace {

struct Measure {
    int peak = 0;
    double frequency = 0;  // from rising zero crossings of the first channel
};

Measure MeasureOutput(const PcmData& pcm) {
    Measure m;
    int state = 0;  // -1 below the low threshold, +1 above the high one
    long first = -1;
    long last = -1;
    int rises = 0;
    const std::size_t frames = pcm.FrameCount();
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t sample;
        std::memcpy(&sample, pcm.bytes.data() + i * pcm.BytesPerFrame(), 2);
        m.peak = std::max(m.peak, std::abs(static_cast<int>(sample)));
        // Hysteresis keeps tiny residue near zero from counting as crossings.
        if (sample < -1000) {
            state = -1;
        } else if (sample > 1000 && state == -1) {
            state = 1;
            if (first < 0)
                first = static_cast<long>(i);
            last = static_cast<long>(i);
            ++rises;
        } else if (sample > 1000) {
            state = 1;
        }
    }
    if (rises > 1)
        m.frequency = (rises - 1) * static_cast<double>(pcm.sampleRate) / (last - first);
    return m;
}

// The file that the wave writer of the OpenAL config in ALSOFT_CONF writes to; empty without one.
std::string WaveOutputFile() {
    const char* confPath = std::getenv("ALSOFT_CONF");
    if (confPath == nullptr)
        return "";
    std::ifstream conf(confPath);
    std::string line;
    std::string section;
    bool waveDriver = false;
    std::string file;
    while (std::getline(conf, line)) {
        if (!line.empty() && line[0] == '[')
            section = line;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        key.erase(key.find_last_not_of(' ') + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (section == "[general]" && key == "drivers")
            waveDriver = value == "wave";
        if (section == "[wave]" && key == "file")
            file = value;
    }
    return waveDriver ? file : "";
}

struct OutputCase {
    const char* name;
    float volume;
    bool swapToHigh;           // swap to the 880 Hz clip right after starting the 440 Hz one
    double expectedFrequency;  // 0: the output must stay silent
};

class WaveOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(WaveOutput, PlayedClipReachesTheOutput) {
    const std::string outPath = WaveOutputFile();
    if (outPath.empty())
        GTEST_SKIP() << "needs ALSOFT_CONF naming a config with the wave output";
    const OutputCase& c = GetParam();
    {
        AudioDevice device;
        ASSERT_FALSE(device.IsSilent());
        auto low = std::make_shared<SoundClip>(device, test::SinePcm(440, 0.3, 0.5), "low");
        auto high = std::make_shared<SoundClip>(device, test::SinePcm(880, 0.3, 0.5), "high");
        SoundSource source(device);
        source.SetVolume(c.volume);
        source.SetClip(low);
        source.Play();
        if (c.swapToHigh)
            source.SetClip(high);
        ASSERT_TRUE(source.IsPlaying());
        ASSERT_TRUE(test::WaitUntil([&] { return !source.IsPlaying(); })) << "the clip never ended";
    }  // Closing the device finishes the output file.

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(test::ReadBytes(outPath, bytes));
    PcmData out;
    std::string error;
    ASSERT_TRUE(WavDecoder::Decode(bytes.data(), bytes.size(), out, error)) << error;
    ASSERT_EQ(out.bitsPerSample, 16);
    // At least the clip's length must have been written.
    EXPECT_GE(out.FrameCount(), static_cast<std::size_t>(0.3 * out.sampleRate));
    const Measure m = MeasureOutput(out);
    if (c.expectedFrequency == 0) {
        EXPECT_LT(m.peak, 50);
    } else {
        EXPECT_GT(m.peak, 3000);  // 0.5 full scale, spread over two channels
        EXPECT_NEAR(m.frequency, c.expectedFrequency, c.expectedFrequency * 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveOutput,
                         ::testing::Values(OutputCase{"Plays", 1.0f, false, 440.0},
                                           OutputCase{"SwappedClipPlays", 1.0f, true, 880.0},
                                           OutputCase{"MutedIsSilent", 0.0f, false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
