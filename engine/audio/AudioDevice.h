#pragma once

#include <AL/alc.h>

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The sound output. Opens the default OpenAL device and makes its context current. A machine without
// sound output (CI, a server) gets a silent device instead of a failure: clips still load and sources
// accept every call, nothing is heard. OpenAL has one current context per process, so only one device
// is live at a time; clips and sources are made for it and should go before it does.
class AudioDevice {
public:
    // Opens an output device by name (nullptr: the default). Tests pass their own to act out a machine
    // without sound output.
    using OpenFunction = std::function<ALCdevice*(const ALCchar* name)>;

    AudioDevice();
    explicit AudioDevice(OpenFunction open);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsSilent() const { return context_ == nullptr; }
    // The output device's name; empty when silent.
    const std::string& Name() const { return name_; }

    // Gain applied to everything, clamped to [0, 1].
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    // Expires when this device closes. Clips and sources hold it so that they never free OpenAL objects
    // of a closed device (whose names a newer device may be reusing). Empty when silent.
    std::weak_ptr<const void> Lifetime() const { return lifetime_; }

private:
    void Open(const OpenFunction& open);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string name_;
    float masterVolume_ = 1.0f;
    std::shared_ptr<int> lifetime_;
};

}  // namespace engine
