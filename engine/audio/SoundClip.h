#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PcmData.h"

namespace engine {

// A sound held in an OpenAL buffer, ready to be played by any number of sources. A clip that fails to
// load is empty: it logs one error line and plays as nothing. On a silent device the samples are
// decoded (so the clip knows its format and length) but not uploaded.
class SoundClip {
public:
    // Loads a WAV file (PCM, 8 or 16 bits, mono or stereo).
    SoundClip(AudioDevice& device, const std::string& path);
    // Takes samples made in memory; `name` names the clip in log lines.
    SoundClip(AudioDevice& device, const PcmData& pcm, const std::string& name);
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    bool IsEmpty() const { return frames_ == 0; }
    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int BitsPerSample() const { return bitsPerSample_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t FrameCount() const { return frames_; }
    float DurationSeconds() const;

    // The OpenAL buffer; 0 when the clip is empty or the device is silent.
    unsigned int BufferId() const { return buffer_; }

private:
    void Take(AudioDevice& device, const PcmData& pcm);

    std::string name_;
    int channels_ = 0;
    int bitsPerSample_ = 0;
    int sampleRate_ = 0;
    std::size_t frames_ = 0;
    unsigned int buffer_ = 0;
    std::weak_ptr<const void> deviceLifetime_;
};

}  // namespace engine
