#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClipCache.h"
#include "engine/core/Runtime.h"

namespace engine {

// The runtime's sound output: one AudioDevice (silent, with one info line, when the machine has no
// sound output) and the clips loaded from it, shared by every SoundEmitter.
class SoundSystem : public Subsystem {
public:
    explicit SoundSystem(Runtime& runtime);
    ~SoundSystem() override;

    AudioDevice& Device() { return *device_; }
    // A clip by resource path ("Sound/coin" is resources/Sound/coin.wav, or coin.ogg); null, with one log
    // line per path, when there is no such sound.
    std::shared_ptr<const SoundClip> Clip(const std::string& resourcePath);

    // How devices are opened from now on (headless runs and tests pass one that opens nothing, for a
    // silent device); empty: OpenAL's default output.
    static void SetDeviceOpener(AudioDevice::OpenFunction open);

private:
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SoundClipCache> clips_;
    std::set<std::string> missing_;
};

}  // namespace engine
