#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"

namespace engine {

// Plays one clip at a time, heard the same from anywhere (no position, no distance falloff): fits a
// casual game's effects, jingles and ambience. On a silent device, or when OpenAL has no source left,
// every call is accepted and nothing plays.
class SoundSource {
public:
    explicit SoundSource(AudioDevice& device);
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Swaps the clip. A source that was playing goes on with the new clip from its start; nullptr or an
    // empty clip stops it. The source shares ownership, so the clip outlives a cache that drops it.
    void SetClip(std::shared_ptr<const SoundClip> clip);
    const std::shared_ptr<const SoundClip>& Clip() const { return clip_; }

    // Starts the clip from its beginning (restarts it when already playing).
    void Play();
    void Stop();
    // False on a silent device: nothing is audible there.
    bool IsPlaying() const;

    // Gain clamped to [0, 1].
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetLooping(bool looping);
    bool IsLooping() const { return looping_; }

    // The OpenAL source; 0 when silent.
    unsigned int SourceId() const { return source_; }

private:
    bool Usable() const { return source_ != 0 && !deviceLifetime_.expired(); }

    std::shared_ptr<const SoundClip> clip_;
    unsigned int source_ = 0;
    float volume_ = 1.0f;
    bool looping_ = false;
    std::weak_ptr<const void> deviceLifetime_;
};

}  // namespace engine
