/*
 * Checks SoundSource against the OpenAL source behind it: playing, swapping clips, looping, volume
 * and lifetime. The fixture opens one live device and makes two 30-second clips of different
 * pitch; most tests create a source on that device, change it through its methods, then read the
 * state back both from the object and from OpenAL. Ownership matters throughout, since a source
 * shares its clip and both depend on a device. The last test therefore manages its own devices and
 * destroys them in a chosen order.
 */
#include "engine/audio/SoundSource.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class SoundSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // live device and two real buffers.
        ASSERT_FALSE(device_.IsSilent()) << "run with ALSOFT_DRIVERS=null on a machine without sound";
        // Long enough to stay playing for the whole of a test that does not wait for its end.
        low_ = std::make_shared<SoundClip>(device_, test::SinePcm(440, 30.0, 0.5), "low");
        high_ = std::make_shared<SoundClip>(device_, test::SinePcm(880, 30.0, 0.5), "high");
        ASSERT_NE(low_->BufferId(), 0u);
        ASSERT_NE(high_->BufferId(), 0u);
    }

    ALint AttachedBuffer(const SoundSource& source) const {
        // OpenAL reports 0 for a source without a buffer, so starting from -1 keeps a failed query
        // from looking like a detached source.
        ALint buffer = -1;
        alGetSourcei(source.SourceId(), AL_BUFFER, &buffer);
        return buffer;
    }

    // Members are destroyed in reverse order, so declaring the device first keeps it alive until
    // the clips made on it are gone.
    AudioDevice device_;
    std::shared_ptr<SoundClip> low_;
    std::shared_ptr<SoundClip> high_;
};

TEST_F(SoundSourceTest, PlaysAndStops) {
    SoundSource source(device_);
    ASSERT_NE(source.SourceId(), 0u);
    source.SetClip(low_);
    EXPECT_EQ(AttachedBuffer(source), static_cast<ALint>(low_->BufferId()));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();  // Stopped sources can start again.
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundSourceTest, SwapWhilePlayingGoesOnWithTheNewClip) {
    SoundSource source(device_);
    source.SetClip(low_);
    source.Play();
    // OpenAL refuses to change AL_BUFFER on a playing source. The swap can only pass if SetClip
    // stops the source, attaches the new buffer and starts it again.
    source.SetClip(high_);
    EXPECT_EQ(source.Clip(), high_);
    EXPECT_EQ(AttachedBuffer(source), static_cast<ALint>(high_->BufferId()));
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundSourceTest, SwapWhileStoppedStaysStopped) {
    SoundSource source(device_);
    source.SetClip(low_);
    source.SetClip(high_);
    EXPECT_EQ(source.Clip(), high_);
    EXPECT_EQ(AttachedBuffer(source), static_cast<ALint>(high_->BufferId()));
    EXPECT_FALSE(source.IsPlaying());
}

// Swapping to nothing playable stops the source and frees it from the old buffer.
TEST_F(SoundSourceTest, SwapToNothingPlayableStops) {
    // Null and an empty clip take different routes to the same result: neither offers a buffer,
    // yet Clip() must still return exactly what was set.
    const std::shared_ptr<const SoundClip> nothing[] = {
        nullptr, std::make_shared<SoundClip>(device_, PcmData{}, "empty")};
    for (const auto& clip : nothing) {
        SoundSource source(device_);
        source.SetClip(low_);
        source.Play();
        source.SetClip(clip);
        EXPECT_EQ(source.Clip(), clip);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(AttachedBuffer(source), 0);
        // A second Play must not bring the old clip back.
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(SoundSourceTest, PlayWithoutAClipDoesNothing) {
    LogCapture capture;
    SoundSource source(device_);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SoundSourceTest, SourceKeepsItsClipAlive) {
    SoundSource source(device_);
    const unsigned int buffer = low_->BufferId();
    source.SetClip(low_);
    // Drops the fixture's reference, which leaves the source as the only owner of the clip.
    low_.reset();
    EXPECT_EQ(alIsBuffer(buffer), AL_TRUE);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundSourceTest, LoopingReachesOpenAl) {
    SoundSource source(device_);
    // Looping is off by default in OpenAL, so starting with true forces a real change, and the
    // sequence then covers both directions.
    for (bool looping : {true, false, true}) {
        source.SetLooping(looping);
        EXPECT_EQ(source.IsLooping(), looping);
        ALint value = -1;
        alGetSourcei(source.SourceId(), AL_LOOPING, &value);
        EXPECT_EQ(value, looping ? AL_TRUE : AL_FALSE);
    }
}

// Both start together on the same short clip; once the unlooped one has run out, the looped one must
// still be going. Waits for an event, not for a time.
TEST_F(SoundSourceTest, LoopedClipOutlastsTheSameClipUnlooped) {
    auto shortClip = std::make_shared<SoundClip>(device_, test::SinePcm(440, 0.05, 0.5), "short");
    SoundSource once(device_);
    SoundSource looped(device_);
    once.SetClip(shortClip);
    looped.SetClip(shortClip);
    looped.SetLooping(true);
    // The looped source starts first, so without looping it would be the first to end. That makes
    // its still playing after the other has stopped a real proof.
    looped.Play();
    once.Play();
    ASSERT_TRUE(test::WaitUntil([&] { return !once.IsPlaying(); })) << "the clip never ended";
    EXPECT_TRUE(looped.IsPlaying());
}

struct VolumeCase {
    const char* name;
    float input;
    float expected;
};

// Adds the parameter to the existing fixture through WithParamInterface, because TestWithParam
// would bring in a second ::testing::Test base.
class SoundSourceVolume : public SoundSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SoundSourceVolume, IsClampedAndReachesOpenAl) {
    SoundSource source(device_);
    source.SetVolume(GetParam().input);
    EXPECT_FLOAT_EQ(source.Volume(), GetParam().expected);
    // No case expects -1, so a query that fails to write the gain cannot pass.
    ALfloat gain = -1;
    alGetSourcef(source.SourceId(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, SoundSourceVolume,
                         ::testing::Values(VolumeCase{"Half", 0.5f, 0.5f}, VolumeCase{"Zero", 0.0f, 0.0f},
                                           VolumeCase{"Full", 1.0f, 1.0f},
                                           VolumeCase{"Negative", -1.0f, 0.0f},
                                           VolumeCase{"AboveFull", 2.5f, 1.0f},
                                           VolumeCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sources are heard the same from anywhere: relative to the listener, at its position.
TEST_F(SoundSourceTest, SourceIsListenerRelative) {
    SoundSource source(device_);
    ALint relative = AL_FALSE;
    alGetSourcei(source.SourceId(), AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_TRUE);
}

TEST_F(SoundSourceTest, SourceOfASilentDeviceIgnoresPlayableClips) {
    AudioDevice second;  // The fixture's device is the live one, so this one is silent.
    ASSERT_TRUE(second.IsSilent());
    SoundSource source(second);
    EXPECT_EQ(source.SourceId(), 0u);
    // The clip is playable and belongs to the live device, so it is the source's missing OpenAL
    // name, 0, that keeps it from playing.
    source.SetClip(low_);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

// A source and clip that outlive their device must not touch the objects of a newer device, which may
// reuse the same OpenAL names.
TEST(SoundSource, OutlivingItsDeviceLeavesTheNewerDeviceAlone) {
    // Held by pointer so that it can be destroyed in mid-test. The fixture is not used here
    // because its live device would make this one silent.
    auto device = std::make_unique<AudioDevice>();
    ASSERT_FALSE(device->IsSilent());
    auto clip = std::make_shared<SoundClip>(*device, test::SinePcm(440, 5.0, 0.5), "old");
    auto stale = std::make_unique<SoundSource>(*device);
    stale->SetClip(clip);
    stale->Play();
    device.reset();
    EXPECT_FALSE(stale->IsPlaying());
    // With the device gone, these calls have no OpenAL source left to act on and must simply
    // return.
    stale->Play();
    stale->SetVolume(0.5f);

    AudioDevice fresh;
    ASSERT_FALSE(fresh.IsSilent());
    SoundSource source(fresh);
    ASSERT_NE(source.SourceId(), 0u);
    // The source goes first because it shares the clip; only the next reset drops the last
    // reference and destroys the clip while the newer device is live.
    stale.reset();
    clip.reset();
    EXPECT_EQ(alIsSource(source.SourceId()), AL_TRUE);
}

}  // namespace
}  // namespace engine
