#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/PcmData.h"

namespace engine::test {

// A path for a file of this test inside GoogleTest's temporary folder.
std::string TempPath(const std::string& name);
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

// A 16-bit mono sine, with a few milliseconds of fade at both ends so it starts and stops cleanly.
PcmData SinePcm(double frequency, double seconds, double amplitude, int sampleRate = 44100);

// Polls `done` until it holds or `limitSeconds` pass; the limit only guards against a hang.
bool WaitUntil(const std::function<bool()>& done, double limitSeconds = 10.0);

}  // namespace engine::test
