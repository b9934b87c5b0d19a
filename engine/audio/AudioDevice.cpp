/*
 * Brings up the default OpenAL output, or settles into a silent state where context_ is null and
 * later calls skip OpenAL. The constructor turns away a second live device through g_liveDevice,
 * then Open acquires the device and its context in that order and undoes both if the context
 * fails. Destruction first expires lifetime_, the token that clips and sources check before
 * freeing OpenAL objects.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

const AudioDevice* g_liveDevice = nullptr;

float ClampVolume(float volume) {
    if (!(volume >= 0.0f))
        return 0.0f;  // Also catches NaN.
    return volume > 1.0f ? 1.0f : volume;
}

// Opens the default device with the sound libraries' own error output muted: on a machine without
// sound they print a page of errors while looking for a device, and the one info line below says
// all there is to say.
ALCdevice* QuietlyOpenDevice(const ALCchar* name) {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(name);
#else
    std::fflush(stderr);
    // Keeps a second descriptor for the real stderr, so it can be put back after the open.
    const int saved = dup(STDERR_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    // Without both descriptors the swap could not be undone, so the device is opened unmuted.
    if (saved < 0 || quiet < 0) {
        if (saved >= 0)
            close(saved);
        if (quiet >= 0)
            close(quiet);
        return alcOpenDevice(name);
    }
    dup2(quiet, STDERR_FILENO);
    close(quiet);
    ALCdevice* device = alcOpenDevice(name);
    // Flushed while stderr still points at /dev/null, so text buffered during the open does not
    // surface after the restore.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    return device;
#endif
}

}  // namespace

AudioDevice::AudioDevice() : AudioDevice(OpenFunction(QuietlyOpenDevice)) {}

AudioDevice::AudioDevice(OpenFunction open) {
    if (g_liveDevice != nullptr) {
        Log::Error("Audio: another audio device is already open; this one stays silent");
        return;
    }
    Open(open);
    // A device that ended up silent does not claim the slot, so a later one can still open.
    if (!IsSilent())
        g_liveDevice = this;
}

void AudioDevice::Open(const OpenFunction& open) {
    device_ = open ? open(nullptr) : nullptr;
    if (device_ == nullptr) {
        Log::Info("Audio: no sound output device, running silent");
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
        if (context_ != nullptr)
            alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        Log::Info("Audio: sound output device has no usable context, running silent");
        return;
    }
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = name != nullptr ? name : "";
    lifetime_ = std::make_shared<int>(0);
    alListenerf(AL_GAIN, masterVolume_);
    Log::Info("Audio: opened '" + name_ + "'");
}

AudioDevice::~AudioDevice() {
    if (IsSilent())
        return;
    lifetime_.reset();
    // OpenAL wants a context released before it is destroyed, and a device closes only once its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    g_liveDevice = nullptr;
}

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = ClampVolume(volume);
    if (!IsSilent())
        alListenerf(AL_GAIN, masterVolume_);
}

}  // namespace engine
