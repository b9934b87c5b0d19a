/*
 * Opens and closes audio devices against the OpenAL library and checks their context, their log
 * lines and their fallback to silence. A device is closed by its destructor, so scopes and resets
 * decide when the slot for a sounding device becomes free; a device left open would make the next
 * one silent. Log captures are placed around the step whose lines are to be counted. Some tests
 * hand the device their own opener, which forces the silent case without depending on the machine.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AudioTestSupport.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Used beside the total number of lines, so that an extra line at another level is noticed too.
int CountLines(const LogCapture& capture, LogLevel level) {
    int count = 0;
    for (const LogLine& line : capture.Lines())
        count += line.level == level ? 1 : 0;
    return count;
}

TEST(AudioDevice, DefaultDeviceOpensWithOneInfoLine) {
    // Declared before the device so that it sees the line logged while opening.
    LogCapture capture;
    {
        AudioDevice device;
        ASSERT_FALSE(device.IsSilent()) << "run with ALSOFT_DRIVERS=null on a machine without sound";
        EXPECT_FALSE(device.Name().empty());
        EXPECT_NE(alcGetCurrentContext(), nullptr);
        EXPECT_FALSE(device.Lifetime().expired());
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
        EXPECT_EQ(capture.Lines()[0].text, "Audio: opened '" + device.Name() + "'");
    }
    // The destructor must leave no current context behind, or later tests would start with a stale
    // one.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST(AudioDevice, NoOutputDeviceFallsBackToSilentWithOneInfoLine) {
    LogCapture capture;
    int calls = 0;
    // This marker tells an opener that was never called from one called with a null name.
    const ALCchar* requested = "not called";
    AudioDevice device([&](const ALCchar* name) -> ALCdevice* {
        ++calls;
        requested = name;
        return nullptr;
    });
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(requested, nullptr);  // The default device was asked for.
    EXPECT_TRUE(device.Name().empty());
    EXPECT_TRUE(device.Lifetime().expired());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "Audio: no sound output device, running silent");
}

// Shows that a handle returned by the injected opener is really used, so the null result in the
// silent tests is what makes those devices silent.
TEST(AudioDevice, InjectedOpenerReachesTheRealDevice) {
    int calls = 0;
    AudioDevice device([&](const ALCchar* name) {
        ++calls;
        return alcOpenDevice(name);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(device.IsSilent());
}

// Everything on a silent device is accepted, nothing plays and nothing complains.
TEST(AudioDevice, SilentDeviceAcceptsClipsAndSources) {
    AudioDevice device([](const ALCchar*) -> ALCdevice* { return nullptr; });
    // Starts after the device is built, so the line about running silent isn't counted.
    LogCapture capture;
    auto clip = std::make_shared<SoundClip>(device, test::SinePcm(440, 0.25, 0.5), "sine");
    EXPECT_FALSE(clip->IsEmpty());
    // A quarter of a second at 44100 frames a second is 11025 frames. The length is known even
    // though no OpenAL buffer exists.
    EXPECT_EQ(clip->FrameCount(), 11025u);
    EXPECT_FLOAT_EQ(clip->DurationSeconds(), 0.25f);
    // OpenAL uses 0 for no buffer, and the source below reports 0 in the same way.
    EXPECT_EQ(clip->BufferId(), 0u);

    SoundSource source(device);
    EXPECT_EQ(source.SourceId(), 0u);
    source.SetClip(clip);
    source.SetLooping(true);
    source.SetVolume(0.25f);
    source.Play();
    // Play is accepted but has no effect, while the clip, looping and volume settings can still be
    // read back.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), clip);
    EXPECT_TRUE(source.IsLooping());
    EXPECT_FLOAT_EQ(source.Volume(), 0.25f);
    source.Stop();
    device.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(device.MasterVolume(), 0.5f);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(AudioDevice, SecondDeviceWhileOneIsOpenStaysSilent) {
    AudioDevice first;
    ASSERT_FALSE(first.IsSilent());
    ALCcontext* firstContext = alcGetCurrentContext();
    {
        LogCapture capture;
        AudioDevice second;
        EXPECT_TRUE(second.IsSilent());
        // A second device is logged as an error, unlike a machine without output, which gives only
        // an info line.
        EXPECT_EQ(CountLines(capture, LogLevel::Error), 1);
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
    // The silent one's end must neither close the first nor free the slot.
    EXPECT_EQ(alcGetCurrentContext(), firstContext);
    // A buffer can be made only if the first device's context still works.
    SoundClip clip(first, test::SinePcm(440, 0.1, 0.5), "sine");
    EXPECT_NE(clip.BufferId(), 0u);
    AudioDevice third;
    EXPECT_TRUE(third.IsSilent());
}

// The device ends with each pass. If closing kept the slot, round 1 would come up silent.
TEST(AudioDevice, ReopensAfterClose) {
    for (int round = 0; round < 3; ++round) {
        AudioDevice device;
        EXPECT_FALSE(device.IsSilent()) << "round " << round;
    }
}

// A clip that outlives its device must not free the buffer of a newer device that reuses its name.
TEST(AudioDevice, StaleClipLeavesNewerDeviceBuffersAlone) {
    auto device = std::make_unique<AudioDevice>();
    auto stale = std::make_unique<SoundClip>(*device, test::SinePcm(440, 0.1, 0.5), "old");
    ASSERT_NE(stale->BufferId(), 0u);
    // The old device must be closed before the new one is built. Assigning directly would
    // construct the new one while the old one is still open, and it would stay silent.
    device.reset();
    device = std::make_unique<AudioDevice>();
    SoundClip fresh(*device, test::SinePcm(660, 0.1, 0.5), "new");
    ASSERT_NE(fresh.BufferId(), 0u);
    // The old clip may hold the same buffer number as the fresh one, so a delete by number alone
    // would hit the wrong buffer.
    stale.reset();
    EXPECT_EQ(alIsBuffer(fresh.BufferId()), AL_TRUE);
}

// The name becomes part of the test's name, so it must consist of letters, digits and underscores.
struct VolumeCase {
    const char* name;
    float input;
    float expected;
};

class AudioDeviceMasterVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(AudioDeviceMasterVolume, IsClampedAndReachesTheListener) {
    AudioDevice device;
    ASSERT_FALSE(device.IsSilent());
    device.SetMasterVolume(GetParam().input);
    EXPECT_FLOAT_EQ(device.MasterVolume(), GetParam().expected);
    // No expected gain is negative, so a query that writes nothing fails the check.
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, GetParam().expected);
}

// Values outside 0 to 1 go to the nearer end: -0.5 gives 0 and 4 gives 1. NaN needs its own case,
// because comparisons with it are false and a plain clamp would let it through.
INSTANTIATE_TEST_SUITE_P(Values, AudioDeviceMasterVolume,
                         ::testing::Values(VolumeCase{"Part", 0.3f, 0.3f}, VolumeCase{"Zero", 0.0f, 0.0f},
                                           VolumeCase{"Full", 1.0f, 1.0f},
                                           VolumeCase{"Negative", -0.5f, 0.0f},
                                           VolumeCase{"AboveFull", 4.0f, 1.0f},
                                           VolumeCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
