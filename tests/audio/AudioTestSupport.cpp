/*
 * Helpers for the audio tests that place files in the temporary folder, build sine waves as raw
 * samples and wait for a condition by polling. They keep no state between calls. Failures and
 * timeouts come back as false, and the caller has to assert on them.
 */
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace engine::test {

// Parameterised tests have slashes in their names, which would be taken for folders, so they
// become underscores. Outside a running test the prefix is "audio".
std::string TempPath(const std::string& name) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix =
        info != nullptr ? std::string(info->test_suite_name()) + "_" + info->name() : "audio";
    for (char& c : prefix) {
        if (c == '/')
            c = '_';
    }
    return ::testing::TempDir() + prefix + "_" + name;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// If the file can't be opened, the caller's bytes stay as they were. An empty file counts as
// success and gives no bytes.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

PcmData SinePcm(double frequency, double seconds, double amplitude, int sampleRate) {
    const double kPi = 3.14159265358979323846;
    PcmData pcm;
    pcm.channels = 1;
    pcm.bitsPerSample = 16;
    pcm.sampleRate = sampleRate;
    const int frames = static_cast<int>(seconds * sampleRate);
    // At 44100 this is 220 frames, about 5 ms. The first and the last frame get a gain of zero.
    const int fade = sampleRate / 200;
    pcm.bytes.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        double gain = amplitude;
        if (i < fade)
            gain *= static_cast<double>(i) / fade;
        if (frames - 1 - i < fade)
            gain *= static_cast<double>(frames - 1 - i) / fade;
        // The amplitude must stay within 1, or the rounded value no longer fits 16 bits.
        const auto sample = static_cast<std::int16_t>(
            std::lround(32767.0 * gain * std::sin(2 * kPi * frequency * i / sampleRate)));
        std::memcpy(pcm.bytes.data() + 2 * i, &sample, 2);
    }
    return pcm;
}

bool WaitUntil(const std::function<bool()>& done, double limitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping, even with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace engine::test
