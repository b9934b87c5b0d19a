/*
 * Builds a clip from a file or from samples in memory and hands it to OpenAL. The file route reads
 * the whole file and picks a decoder by its signature; the memory route checks the samples with
 * ValidPcm instead. Both meet in Take, which uploads first and records the format afterwards, so a
 * clip whose upload failed stays empty. The buffer is tied to the device's lifetime token, which
 * the destructor consults.
 */
#include "engine/audio/SoundClip.h"

#include <AL/al.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/audio/OggVorbisDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Far beyond any sound effect; refuses to pull a huge or endless file (a device node) into memory.
constexpr long kMaxFileBytes = 64L * 1024 * 1024;

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open the file";
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // The size comes from seeking to the end and back, so a file that cannot seek is refused
    // before any memory is reserved.
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (!ok) {
        error = "cannot read the file";
    } else if (size > kMaxFileBytes) {
        error = "file too large";
        ok = false;
    } else {
        bytes.resize(static_cast<std::size_t>(size));
        // A short read counts as failure. An empty file passes, with 0 of 0 bytes read, and is
        // left for the decoder to judge.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!ok)
            error = "cannot read the file";
    }
    std::fclose(file);
    return ok;
}

// Relies on the format being valid already: anything but one channel maps to stereo, and anything
// but 8 bits to 16.
ALenum FormatOf(const PcmData& pcm) {
    if (pcm.channels == 1)
        return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// The file's first bytes tell its kind: Ogg Vorbis or RIFF/WAVE.
bool DecodeSound(const std::vector<std::uint8_t>& bytes, PcmData& pcm, std::string& error) {
    if (OggVorbisDecoder::LooksLikeOgg(bytes.data(), bytes.size()))
        return OggVorbisDecoder::Decode(bytes.data(), bytes.size(), pcm, error);
    return WavDecoder::Decode(bytes.data(), bytes.size(), pcm, error);
}

bool ValidPcm(const PcmData& pcm) {
    return (pcm.channels == 1 || pcm.channels == 2) && (pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16) &&
           pcm.sampleRate > 0 && !pcm.Empty();
}

}  // namespace

SoundClip::SoundClip(AudioDevice& device, const std::string& path) : name_(path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    PcmData pcm;
    if (!ReadFile(path, bytes, error) || !DecodeSound(bytes, pcm, error)) {
        Log::Error("Audio: cannot load '" + path + "': " + error);
        return;
    }
    Take(device, pcm);
}

SoundClip::SoundClip(AudioDevice& device, const PcmData& pcm, const std::string& name) : name_(name) {
    if (!ValidPcm(pcm)) {
        Log::Error("Audio: clip '" + name + "' has no playable samples");
        return;
    }
    Take(device, pcm);
}

void SoundClip::Take(AudioDevice& device, const PcmData& pcm) {
    if (!device.IsSilent()) {
        // OpenAL keeps an error until it is read, so an old one would make the check below blame
        // this buffer.
        alGetError();  // Clear an error left by someone else.
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Audio: no buffer for '" + name_ + "'");
            return;
        }
        // Only whole frames: a stray odd byte makes OpenAL reject the whole upload.
        const std::size_t bytes = pcm.FrameCount() * pcm.BytesPerFrame();
        // With 7 bytes of 16-bit stereo, a frame is 4 bytes and 7 / 4 gives one frame, so 4 bytes
        // are uploaded.
        alBufferData(buffer, FormatOf(pcm), pcm.bytes.data(), static_cast<ALsizei>(bytes), pcm.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Error("Audio: cannot upload '" + name_ + "'");
            return;
        }
        // Stored only after a successful upload, together with the token, so the destructor has
        // nothing to delete for a failed clip.
        buffer_ = buffer;
        deviceLifetime_ = device.Lifetime();
    }
    // Also reached on a silent device, which is why such a clip has a length but buffer 0.
    channels_ = pcm.channels;
    bitsPerSample_ = pcm.bitsPerSample;
    sampleRate_ = pcm.sampleRate;
    frames_ = pcm.FrameCount();
}

SoundClip::~SoundClip() {
    if (buffer_ != 0 && !deviceLifetime_.expired())
        alDeleteBuffers(1, &buffer_);
}

float SoundClip::DurationSeconds() const {
    // 44100 frames at 22050 per second give 2.0 seconds; an empty clip has rate 0 and gives 0
    // instead of dividing by it.
    return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.0f;
}

}  // namespace engine
