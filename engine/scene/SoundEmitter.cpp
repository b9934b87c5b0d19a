/*
 * Wraps a SoundSource that Source creates on first need with the device of the shared SoundSystem.
 * The emitter keeps its own copy of path, volume and looping, so the setters work before the
 * source exists and Source applies them when it is made.
 */
#include "SoundEmitter.h"

#include "SoundSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void SoundEmitter::ReadFields(FieldReader& fields) {
    fields.Read("Clip", clipPath_);
    fields.Read("PlayOnStart", playOnStart_);
    fields.Read("Loop", loop_);
    fields.Read("Volume", volume_);
    volume_ = Clamp(volume_, 0.0f, 1.0f);
}

// Makes the source ahead of the first Play, so that HasClip can answer before anything is played.
void SoundEmitter::OnCreate() {
    Source();
}

SoundSource* SoundEmitter::Source() {
    if (!source_ && Object()) {
        SoundSystem& sound = Object()->GetRuntime().GetService<SoundSystem>();
        source_ = std::make_unique<SoundSource>(sound.Device());
        source_->SetVolume(volume_);
        source_->SetLooping(loop_);
        source_->SetClip(sound.Clip(clipPath_));
    }
    return source_.get();
}

void SoundEmitter::OnEnabled() {
    if (playOnStart_)
        Play();
}

void SoundEmitter::OnDisabled() {
    Stop();
}

void SoundEmitter::OnPause(bool paused) {
    if (paused) {
        // Only a loop that is sounding now is marked, so one that was already stopped stays silent
        // on resume. The mark is taken before Stop, while IsPlaying can still tell.
        resumeAfterPause_ = loop_ && IsPlaying();
        if (resumeAfterPause_)
            Stop();
    } else if (resumeAfterPause_) {
        resumeAfterPause_ = false;
        Play();
    }
}

void SoundEmitter::Play() {
    if (SoundSource* source = Source())
        source->Play();
}

void SoundEmitter::Stop() {
    if (source_)
        source_->Stop();
}

bool SoundEmitter::IsPlaying() const {
    return source_ && source_->IsPlaying();
}

bool SoundEmitter::HasClip() const {
    return source_ && source_->Clip() && !source_->Clip()->IsEmpty();
}

void SoundEmitter::SetClip(const std::string& resourcePath) {
    // The path is kept even without a source; Source looks the clip up by it later.
    clipPath_ = resourcePath;
    if (source_ && Object())
        source_->SetClip(Object()->GetRuntime().GetService<SoundSystem>().Clip(resourcePath));
}

void SoundEmitter::SetVolume(float volume) {
    volume_ = Clamp(volume, 0.0f, 1.0f);
    if (source_)
        source_->SetVolume(volume_);
}

void SoundEmitter::SetLooping(bool looping) {
    loop_ = looping;
    if (source_)
        source_->SetLooping(looping);
}

}  // namespace engine
