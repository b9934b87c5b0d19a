// Sound sources on objects, through the runtime's sound output, with and without a sound device.

#include <cstdlib>

#include "SceneFixture.h"
#include "engine/scene/SoundEmitter.h"

using engine::LogLevel;
using engine::SoundEmitter;

namespace {

// PlayOnStart and Loop together keep this clip sounding without a call to Play(), so a silent or
// stopped state in the cases below comes from the device, the pause or the object and not from the
// clip running out.
constexpr const char* kJingle = R"({"name": "Jingle", "components": [
    {"type": "SoundEmitter", "Clip": "Sound/coin", "PlayOnStart": true, "Loop": true, "Volume": 0.5} ]})";

class SoundEmitterTest : public scene_test::SceneFixture {};

TEST_F(SoundEmitterTest, WithoutASoundDeviceEverythingWorksSilentlyAfterOneInfoLine) {
    auto* jingle = Build(kJingle)->Get<SoundEmitter>();
    auto* second =
        Build(R"({"name": "Pop", "components": [ {"type": "SoundEmitter", "Clip": "Sound/balloon_pop"} ]})",
              "Test/Pop")
            ->Get<SoundEmitter>();
    // Three frames let PlayOnStart take effect before the check, so "not playing" is down to the
    // silent device.
    Play(3);
    EXPECT_TRUE(World().GetService<engine::SoundSystem>().Device().IsSilent());
    EXPECT_TRUE(jingle->HasClip()) << "the clip is still read, so its length is known";
    EXPECT_FALSE(jingle->IsPlaying()) << "nothing is audible";
    second->Play();
    second->SetClip("Sound/star");
    // 2.0 lies above the range and is held as 1.0, even though nothing is audible.
    second->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(second->Volume(), 1.0f);
    second->Stop();
    World().SetPaused(true);
    World().SetPaused(false);
    // Two emitters, a Play, a clip change and a pause have all used the sound system by now, so an
    // exact count of one rules out a line per emitter or per call.
    EXPECT_EQ(LogCount(LogLevel::Info, "running silent"), 1);
    for (const auto& line : log_.Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SoundEmitterTest, AMissingSoundIsReportedOnceAndPlaysAsNothing) {
    auto* emitter =
        Build(R"({"name": "Odd", "components": [ {"type": "SoundEmitter", "Clip": "Sound/nothing_here"} ]})")
            ->Get<SoundEmitter>();
    emitter->Play();
    // Setting the same missing path again is a second chance to report it. The count of one at the
    // end covers the build, this call and both plays.
    emitter->SetClip("Sound/nothing_here");
    emitter->Play();
    EXPECT_FALSE(emitter->HasClip());
    EXPECT_EQ(LogCount(LogLevel::Error, "No sound at Sound/nothing_here"), 1);
}

TEST_F(SoundEmitterTest, OnASoundDeviceALoopPlaysStopsForThePauseAndComesBack) {
    // OpenAL Soft's silent null output plays like a real device on machines without sound (each
    // case runs in its own process, before OpenAL first reads its settings).
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::SoundSystem::SetDeviceOpener(nullptr);
    // No frames are played explicitly in this case: each change of pause, activity or Stop() must
    // show in IsPlaying() straight after the call.
    engine::SceneObject* object = Build(kJingle);
    auto* jingle = object->Get<SoundEmitter>();
    if (World().GetService<engine::SoundSystem>().Device().IsSilent())
        GTEST_SKIP() << "no OpenAL output device here, not even the null output";
    EXPECT_TRUE(jingle->IsPlaying()) << "it plays on start";
    World().SetPaused(true);
    EXPECT_FALSE(jingle->IsPlaying());
    World().SetPaused(false);
    EXPECT_TRUE(jingle->IsPlaying());
    // The pause has been lifted before this, so only the object's inactive state can account for
    // the silence.
    object->SetActive(false);
    EXPECT_FALSE(jingle->IsPlaying()) << "hiding its object stops it";
    object->SetActive(true);
    EXPECT_TRUE(jingle->IsPlaying()) << "and showing it again starts it";
    jingle->Stop();
    EXPECT_FALSE(jingle->IsPlaying());
}

}  // namespace
