/*
 * Builds a sound by mixing tones and filtered noise into a buffer of float samples, then shaping
 * the result in place. Both Add overloads sum onto what is already there and share one envelope,
 * so sounds may overlap and the total may exceed 1 until Normalize rescales it. Times are given in
 * seconds and converted with kSampleRate. Normalize belongs after the mixing and RemoveDc, since
 * those change the peak, and MakeLoop shortens the buffer.
 */
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Multiplies a linear attack, an exponential decay that starts once the attack is over, and a
// linear release up to the end. Decay is a time constant: after that many seconds the gain is down
// to about 0.37. A stage set to 0 is skipped. With length 0.5 and release 0.1, the release factor
// at 0.45 is 0.5.
double Envelope(double t, double length, double attack, double decay, double release) {
    double gain = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0 && t > attack)
        gain *= std::exp(-(t - attack) / decay);
    const double untilEnd = length - t;
    if (release > 0 && untilEnd < release)
        gain *= std::max(0.0, untilEnd / release);
    return gain;
}

// The divisors of Soft, Bell and Brass are the sums of their partials' gains, for instance 1 +
// 0.25 + 0.1 = 1.35, which keeps those waves within -1 to 1. Changing a gain means changing its
// divisor too.
double Wave(Timbre timbre, double phase, double t) {
    switch (timbre) {
        case Timbre::Sine:
            return std::sin(phase);
        case Timbre::Soft:
            return (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase)) / 1.35;
        case Timbre::Hollow:
            return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5) / 1.2;
        case Timbre::Bell: {
            static const double kRatio[] = {1.0, 2.0, 3.0, 4.2};
            static const double kGain[] = {1.0, 0.45, 0.25, 0.12};
            // Time constants in seconds, where 0 means no fading of its own. The higher partials
            // die sooner, so the strike is bright and the fundamental rings on.
            static const double kFall[] = {0.0, 0.35, 0.15, 0.07};
            double sum = 0;
            for (int i = 0; i < 4; ++i) {
                const double fall = kFall[i] > 0 ? std::exp(-t / kFall[i]) : 1.0;
                sum += kGain[i] * fall * std::sin(kRatio[i] * phase);
            }
            return sum / 1.82;
        }
        case Timbre::Brass: {
            // The upper harmonics open during the first 60 ms, as a horn's tone brightens.
            const double open = std::min(1.0, t / 0.06);
            double sum = std::sin(phase);
            for (int n = 2; n <= 6; ++n)
                sum += open * std::sin(n * phase) / n;
            return sum / 2.45;
        }
    }
    return 0;
}

}  // namespace

SampleBuffer::SampleBuffer(double seconds)
    : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f) {}

void SampleBuffer::Add(const Tone& tone) {
    const long first = std::lround(tone.start * kSampleRate);
    const long count = std::lround(tone.length * kSampleRate);
    // Phase is accumulated sample by sample because the frequency may glide or waver; multiplying
    // the current frequency by t would give the wrong pitch.
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const long index = first + i;
        // Parts before or after the buffer are dropped, so a tone may overhang either end.
        if (index < 0 || index >= static_cast<long>(samples_.size()))
            continue;
        const double t = static_cast<double>(i) / kSampleRate;
        double frequency = tone.frequency;
        // Glides by equal ratios, which the ear hears as a steady slide: from 440 to 880 the
        // midpoint is about 622, not 660.
        if (tone.endFrequency > 0)
            frequency *= std::pow(tone.endFrequency / tone.frequency, t / tone.length);
        if (tone.vibratoDepth > 0)
            frequency *= 1 + tone.vibratoDepth * std::sin(2 * kPi * tone.vibratoRate * t);
        const double gain = tone.amplitude * Envelope(t, tone.length, tone.attack, tone.decay, tone.release);
        samples_[index] += static_cast<float>(gain * Wave(tone.timbre, phase, t));
        phase += 2 * kPi * frequency / kSampleRate;
    }
}

// Draws one random number per sample even where the noise falls outside the buffer, so clipping
// does not shift the sequence for later sounds. The generator is shared, so the order of calls
// affects the result.
void SampleBuffer::Add(const Noise& noise, Random& random) {
    const long first = std::lround(noise.start * kSampleRate);
    const long count = std::lround(noise.length * kSampleRate);
    // Two band-pass state-variable filters in a row (trapezoidal form: stable while the center moves).
    // One alone leaves a hiss up to the top of the spectrum; two fall off fast enough to sound soft.
    double ic1[2] = {0, 0};
    double ic2[2] = {0, 0};
    // The damping is the inverse of q: a higher q gives a narrower band.
    const double k = 1.0 / noise.q;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double center =
            noise.centerStart * std::pow(noise.centerEnd / noise.centerStart, t / noise.length);
        // The tangent makes the digital filter's center land on the wanted frequency. It grows
        // without bound towards half the sample rate, hence the cap at 0.45.
        const double g = std::tan(kPi * std::min(center, 0.45 * kSampleRate) / kSampleRate);
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        double x = random.Signed();
        for (int stage = 0; stage < 2; ++stage) {
            const double v3 = x - ic2[stage];
            const double v1 = a1 * ic1[stage] + a2 * v3;
            const double v2 = ic2[stage] + a2 * ic1[stage] + a3 * v3;
            ic1[stage] = 2 * v1 - ic1[stage];
            ic2[stage] = 2 * v2 - ic2[stage];
            x = k * v1;  // k * v1: unity gain at the center
        }
        double gain = noise.amplitude * Envelope(t, noise.length, noise.attack, noise.decay, noise.release);
        // The squared sine is 0 at both ends and 1 in the middle, and multiplies the envelope
        // instead of replacing it.
        if (noise.swell)
            gain *= std::pow(std::sin(kPi * t / noise.length), 2);
        const long index = first + i;
        if (index >= 0 && index < static_cast<long>(samples_.size())) {
            samples_[index] += static_cast<float>(gain * x);
        }
    }
}

void SampleBuffer::AddScaled(const SampleBuffer& other, const std::function<double(double)>& gain) {
    // Both buffers are aligned at time 0, and whatever the longer one has beyond the shorter is
    // left out.
    const std::size_t count = std::min(samples_.size(), other.samples_.size());
    for (std::size_t i = 0; i < count; ++i) {
        samples_[i] += static_cast<float>(gain(static_cast<double>(i) / kSampleRate) * other.samples_[i]);
    }
}

void SampleBuffer::RemoveDc() {
    // A one-pole high-pass with its cutoff near 20 Hz. For a constant input the difference term is
    // 0 and the output shrinks by r each sample, so an offset dies away while audible tones pass.
    const double r = 1 - 2 * kPi * 20.0 / kSampleRate;
    double previousIn = 0;
    double previousOut = 0;
    for (float& sample : samples_) {
        const double out = sample - previousIn + r * previousOut;
        // The unfiltered value must be kept before the sample is overwritten, as the next step
        // needs the input, not the output.
        previousIn = sample;
        previousOut = out;
        sample = static_cast<float>(out);
    }
}

void SampleBuffer::FadeOut(double seconds) {
    const std::size_t count = std::min(samples_.size(), static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < count; ++i) {
        // Counts back from the end, so the last sample becomes exactly 0. With a count of 4 the
        // final samples are scaled by 0.75, 0.5, 0.25 and 0.
        samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
    }
}

void SampleBuffer::Normalize(float peak) {
    float largest = 0;
    for (float sample : samples_)
        largest = std::max(largest, std::fabs(sample));
    // Silence has no peak to scale and would lead to a division by zero.
    if (largest <= 0)
        return;
    const float scale = peak / largest;
    for (float& sample : samples_)
        sample *= scale;
}

// Blends the tail into the head and cuts the tail off. The new first sample is almost entirely the
// one that used to follow the new last sample, so the jump back continues the sound. Ten seconds
// with a one second fade leave nine.
void SampleBuffer::MakeLoop(double seconds) {
    const std::size_t fade = static_cast<std::size_t>(seconds * kSampleRate);
    // A fade longer than half the buffer would make head and tail overlap, so the buffer is then
    // left unchanged.
    if (fade == 0 || fade * 2 > samples_.size())
        return;
    const std::size_t length = samples_.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // Equal-power curves: the two ends are unrelated noise, so their powers add.
        const double w = (static_cast<double>(i) + 0.5) / fade * kPi / 2;
        samples_[i] = static_cast<float>(samples_[i] * std::sin(w) + samples_[length + i] * std::cos(w));
    }
    samples_.resize(length);
}

}  // namespace soundgen
