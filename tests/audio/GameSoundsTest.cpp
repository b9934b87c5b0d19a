#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundClipCache.h"
#include "engine/core/Log.h"

// The sound files the game ships (made by tools/soundgen) must load through the engine's own loader.
namespace engine {
namespace {

struct GameSound {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

class GameSounds : public ::testing::TestWithParam<GameSound> {};

TEST_P(GameSounds, LoadAsMono16BitClips) {
    const GameSound& sound = GetParam();
    AudioDevice device;
    ASSERT_FALSE(device.IsSilent());
    SoundClipCache cache(device);
    LogCapture capture;
    const std::string path = std::string(AUDIO_TEST_SOUND_DIR) + "/" + sound.name + ".wav";
    auto clip = cache.Get(path);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
    ASSERT_FALSE(clip->IsEmpty());
    EXPECT_NE(clip->BufferId(), 0u);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->BitsPerSample(), 16);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_GE(clip->DurationSeconds(), sound.minSeconds);
    EXPECT_LE(clip->DurationSeconds(), sound.maxSeconds);
}

// Effects stay short so they never lag behind the action; the wind loop is long enough not to sound
// like a loop. The coin fly-in's end chime plays on a coin that is removed one second later.
INSTANTIATE_TEST_SUITE_P(Files, GameSounds,
                         ::testing::Values(GameSound{"ring", 0.3, 1.2}, GameSound{"coin", 0.2, 0.8},
                                           GameSound{"coin_total", 0.3, 1.0}, GameSound{"star", 0.3, 1.5},
                                           GameSound{"item", 0.1, 0.8}, GameSound{"ball_throw", 0.2, 0.8},
                                           GameSound{"hit", 0.1, 0.6}, GameSound{"balloon_pop", 0.1, 0.6},
                                           GameSound{"countdown", 0.1, 0.6},
                                           GameSound{"countdown_go", 0.2, 1.2}, GameSound{"goal", 0.8, 3.0},
                                           GameSound{"button", 0.03, 0.2}, GameSound{"gacha", 0.8, 3.0},
                                           GameSound{"win", 1.0, 4.0}, GameSound{"lose", 1.0, 4.0},
                                           GameSound{"wind", 2.0, 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
