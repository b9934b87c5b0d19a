#include "engine/audio/SoundSource.h"

#include <AL/al.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

float ClampVolume(float volume) {
    if (!(volume >= 0.0f))
        return 0.0f;  // Also catches NaN.
    return volume > 1.0f ? 1.0f : volume;
}

}  // namespace

SoundSource::SoundSource(AudioDevice& device) {
    if (device.IsSilent())
        return;
    alGetError();  // Clear an error left by someone else.
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // OpenAL has a fixed number of sources (256 by default in OpenAL Soft).
        Log::Error("Audio: no free sound source; this one stays silent");
        return;
    }
    source_ = source;
    deviceLifetime_ = device.Lifetime();
    // Relative to the listener at its origin: no panning and no distance attenuation.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source_, AL_GAIN, volume_);
    alSourcei(source_, AL_LOOPING, AL_FALSE);
}

SoundSource::~SoundSource() {
    if (!Usable())
        return;
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    // clip_ is released after this body, once no source refers to its buffer any more.
}

void SoundSource::SetClip(std::shared_ptr<const SoundClip> clip) {
    if (clip == clip_)
        return;
    const bool wasPlaying = IsPlaying();
    if (Usable()) {
        // OpenAL refuses a new buffer on a playing source.
        alSourceStop(source_);
        const ALuint buffer = clip ? clip->BufferId() : 0;
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    }
    clip_ = std::move(clip);
    if (wasPlaying)
        Play();
}

void SoundSource::Play() {
    if (!Usable() || !clip_ || clip_->BufferId() == 0)
        return;
    alSourcePlay(source_);
}

void SoundSource::Stop() {
    if (Usable())
        alSourceStop(source_);
}

bool SoundSource::IsPlaying() const {
    if (!Usable())
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SoundSource::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    if (Usable())
        alSourcef(source_, AL_GAIN, volume_);
}

void SoundSource::SetLooping(bool looping) {
    looping_ = looping;
    if (Usable())
        alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

}  // namespace engine
