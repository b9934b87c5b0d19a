#include "SoundSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

AudioDevice::OpenFunction& Opener() {
    static AudioDevice::OpenFunction opener;
    return opener;
}

}  // namespace

SoundSystem::SoundSystem(Runtime&) {
    device_ = Opener() ? std::make_unique<AudioDevice>(Opener()) : std::make_unique<AudioDevice>();
    clips_ = std::make_unique<SoundClipCache>(*device_);
}

SoundSystem::~SoundSystem() {
    // Clips hold OpenAL buffers of the device: they go first.
    clips_.reset();
    device_.reset();
}

void SoundSystem::SetDeviceOpener(AudioDevice::OpenFunction open) {
    Opener() = std::move(open);
}

std::shared_ptr<const SoundClip> SoundSystem::Clip(const std::string& resourcePath) {
    if (resourcePath.empty())
        return nullptr;
    // A WAV file in the source tree; the web build ships the same sound as Ogg Vorbis.
    std::string file = Resources::FindFile(resourcePath, ".wav");
    if (file.empty())
        file = Resources::FindFile(resourcePath, ".ogg");
    if (file.empty()) {
        if (missing_.insert(resourcePath).second)
            Log::Error("No sound at " + resourcePath);
        return nullptr;
    }
    return clips_->Get(file);
}

}  // namespace engine
