#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Random.h"

namespace soundgen {

enum class Timbre {
    Sine,
    Soft,    // sine with a little second and third harmonic: round, a touch brighter
    Hollow,  // odd harmonics only: a gentle square, bright like an old console's coin
    Bell,    // partials that die away faster the higher they are: chimes and sparkles
    Brass,   // harmonics that open up during the attack: fanfares
};

struct Tone {
    double start = 0;         // seconds into the buffer
    double length = 0.2;      // seconds, release included
    double frequency = 440;   // Hz at the start
    double endFrequency = 0;  // Hz at the end of an exponential glide; 0: no glide
    double amplitude = 0.5;
    double attack = 0.005;    // seconds of linear rise; a few ms keep the start from clicking
    double decay = 0;         // time constant of the exponential fall after the attack; 0: held
    double release = 0.02;    // seconds of linear fade at the end
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // fraction of the frequency
    Timbre timbre = Timbre::Sine;
};

// Noise through a band-pass filter whose center moves from `centerStart` to `centerEnd`.
struct Noise {
    double start = 0;
    double length = 0.2;
    double amplitude = 0.5;
    double centerStart = 1000;  // Hz
    double centerEnd = 1000;    // Hz
    double q = 1.0;             // higher: narrower, more tonal
    double attack = 0.002;
    double decay = 0;       // as for Tone
    double release = 0.01;  // as for Tone
    bool swell = false;     // a smooth rise and fall over the whole length (whooshes)
};

// Mono float samples at 44.1 kHz, and the operations the sound recipes are built from.
class SampleBuffer {
public:
    static constexpr int kSampleRate = 44100;

    explicit SampleBuffer(double seconds);

    std::size_t Size() const { return samples_.size(); }
    double Seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    const std::vector<float>& Samples() const { return samples_; }

    void Add(const Tone& tone);
    void Add(const Noise& noise, Random& random);
    // Mixes in another buffer with a gain that changes over time (seconds from the start).
    void AddScaled(const SampleBuffer& other, const std::function<double(double)>& gain);

    // Takes out DC and rumble below ~20 Hz that a glide or filtered noise may leave.
    void RemoveDc();
    void FadeOut(double seconds);
    // Scales so that the largest sample is `peak` (of full scale 1).
    void Normalize(float peak);
    // Cross-fades the last `seconds` into the start and drops them, so the end runs on into the start
    // without a click when played as a loop.
    void MakeLoop(double seconds);

private:
    std::vector<float> samples_;
};

}  // namespace soundgen
