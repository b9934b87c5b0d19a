#pragma once

#include <memory>
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a sound clip for its object through the runtime's SoundSystem. On a machine without sound
// output every call works and nothing is heard. Looping sounds stop while the game is paused and
// start again when it resumes; hiding the object stops the sound.
//
// Template fields: "Clip" (resource path, e.g. "Sound/coin"), "PlayOnStart" (false: plays each time
// it is enabled), "Loop" (false), "Volume" (1).
class SoundEmitter : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPause(bool paused) override;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Swaps the clip by resource path; a playing sound goes on with the new clip.
    void SetClip(const std::string& resourcePath);
    const std::string& ClipPath() const { return clipPath_; }
    bool HasClip() const;
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetLooping(bool looping);
    bool Looping() const { return loop_; }

private:
    SoundSource* Source();

    std::string clipPath_;
    bool playOnStart_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool resumeAfterPause_ = false;
    std::unique_ptr<SoundSource> source_;
};

}  // namespace engine
