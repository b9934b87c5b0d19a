/*
 * Checks that SoundClipCache hands out one shared clip per path and lets go of it without harming
 * its users. The fixture opens a live device and writes two WAV files, and each test builds its
 * own cache on top. Comparing the returned pointers tells a cached clip from a newly loaded one.
 */
#include "engine/audio/SoundClipCache.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "WavBuilder.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class SoundClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(device_.IsSilent());
        pathA_ = test::TempPath("a.wav");
        pathB_ = test::TempPath("b.wav");
        // The default format is mono 16-bit, so one sample is one frame: 4 frames here and 6 in
        // the next file, which lets a frame count show which file was loaded.
        ASSERT_TRUE(test::WriteBytes(pathA_, test::WavBuilder().Fmt({}).Data({1, 2, 3, 4}, 16).Bytes()));
        ASSERT_TRUE(
            test::WriteBytes(pathB_, test::WavBuilder().Fmt({}).Data({5, 6, 7, 8, 9, 10}, 16).Bytes()));
    }

    AudioDevice device_;
    std::string pathA_;
    std::string pathB_;
};

TEST_F(SoundClipCacheTest, SamePathGivesTheSameClip) {
    SoundClipCache cache(device_);
    auto first = cache.Get(pathA_);
    auto second = cache.Get(pathA_);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->FrameCount(), 4u);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_TRUE(cache.Contains(pathA_));
    EXPECT_FALSE(cache.Contains(pathB_));
}

TEST_F(SoundClipCacheTest, DifferentPathsGiveDifferentClips) {
    SoundClipCache cache(device_);
    auto a = cache.Get(pathA_);
    auto b = cache.Get(pathB_);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->FrameCount(), 4u);
    EXPECT_EQ(b->FrameCount(), 6u);
    EXPECT_EQ(cache.Size(), 2u);
}

TEST_F(SoundClipCacheTest, FailedLoadIsLoggedOnce) {
    SoundClipCache cache(device_);
    const std::string missing = test::TempPath("missing.wav");
    LogCapture capture;
    auto first = cache.Get(missing);
    // The empty clip of the failed load is cached like any other, so this call returns it without
    // a second log line.
    auto again = cache.Get(missing);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_EQ(first, again);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Audio: cannot load '" + missing + "': cannot open the file"),
              1);
}

TEST_F(SoundClipCacheTest, ClearKeepsClipsThatSourcesHold) {
    SoundClipCache cache(device_);
    SoundSource source(device_);
    auto held = cache.Get(pathA_);
    source.SetClip(held);
    const unsigned int buffer = held->BufferId();
    // Now only the cache and the source own the clip, so after the clear the source alone keeps it
    // alive.
    held.reset();
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_FALSE(cache.Contains(pathA_));
    EXPECT_EQ(alIsBuffer(buffer), AL_TRUE);
    ALint attached = 0;
    alGetSourcei(source.SourceId(), AL_BUFFER, &attached);
    EXPECT_EQ(attached, static_cast<ALint>(buffer));
    // After a clear the file is loaded anew.
    auto reloaded = cache.Get(pathA_);
    // The source still holds the old clip, so the new one cannot reuse its address and the
    // pointers must differ.
    EXPECT_NE(reloaded, source.Clip());
    EXPECT_EQ(reloaded->FrameCount(), 4u);
}

}  // namespace
}  // namespace engine
