#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Writes 16-bit mono PCM WAV files.
class WavWriter {
public:
    // Samples in [-1, 1] (clamped). Returns false when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate);
};

}  // namespace soundgen
