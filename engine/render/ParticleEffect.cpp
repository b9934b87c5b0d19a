#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxStep = 1.0f;  // a long stall (window in background) must not spawn thousands at once
// Beyond these an effect only burns time: no more than kMaxParticlesCap particles live at once,
// and a higher rate would replace them faster than a frame can show.
constexpr int kMaxParticlesCap = 10000;
constexpr float kMaxEmitRate = 100000.0f;

// cos(x) for x in [0, pi] from its Taylor series, using only + and *, which give the same bits on every
// platform (library cosines do not).
float PortableCos(float x) {
    const float x2 = x * x;
    float term = 1.0f;
    float sum = 1.0f;
    for (int n = 1; n <= 12; ++n) {
        term *= -x2 / static_cast<float>((2 * n - 1) * (2 * n));
        sum += term;
    }
    return Clamp(sum, -1.0f, 1.0f);
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleEffectSettings ParticleEffectSettings::Preset(ParticleStyle style) {
    ParticleEffectSettings s;
    s.style = style;
    switch (style) {
        case ParticleStyle::Sparkles:  // glitter around a pickup or a gate
            s.emitRate = 25.0f;
            s.lifetime = 1.2f;
            s.speed = 0.4f;
            s.spawnHalfExtents = Vec3(1.0f);
            s.birthColor = {1.0f, 0.95f, 0.6f, 1.0f};
            s.deathColor = {1.0f, 0.8f, 0.3f, 0.0f};
            s.birthSize = 0.25f;
            s.deathSize = 0.05f;
            s.twinkle = 0.8f;
            break;
        case ParticleStyle::Burst:  // one-shot pop, e.g. passing a gate
            s.emitRate = 0.0f;
            s.burstCount = 60;
            s.lifetime = 0.9f;
            s.speed = 6.0f;
            s.gravity = 4.0f;
            s.drag = 1.5f;
            s.birthColor = {1.0f, 0.85f, 0.4f, 1.0f};
            s.deathColor = {1.0f, 0.35f, 0.1f, 0.0f};
            s.birthSize = 0.35f;
            s.deathSize = 0.08f;
            s.fadeIn = 0.0f;
            break;
        case ParticleStyle::Trail:  // soft puffs left behind a moving emitter
            s.emitRate = 40.0f;
            s.lifetime = 1.6f;
            s.speed = 0.2f;
            s.drag = 0.5f;
            s.birthColor = {1.0f, 1.0f, 1.0f, 0.55f};
            s.deathColor = {1.0f, 1.0f, 1.0f, 0.0f};
            s.birthSize = 0.35f;
            s.deathSize = 0.9f;
            s.additive = false;
            break;
        case ParticleStyle::WindStreaks:  // thin lines that show the wind around the glider
            s.emitRate = 14.0f;
            s.lifetime = 1.4f;
            s.speed = 9.0f;
            s.speedJitter = 0.2f;
            s.direction = Vec3(0.0f, 0.0f, -1.0f);
            s.spreadDegrees = 3.0f;
            s.spawnHalfExtents = Vec3(8.0f, 4.0f, 8.0f);
            s.birthColor = {1.0f, 1.0f, 1.0f, 0.5f};
            s.deathColor = {1.0f, 1.0f, 1.0f, 0.3f};
            s.birthSize = 0.06f;
            s.deathSize = 0.06f;
            s.fadeIn = 0.3f;
            s.fadeOut = 0.4f;
            s.stretch = 0.25f;
            break;
        case ParticleStyle::Rain:  // falls from a box above the emitter (keep it on the camera)
            s.emitRate = 300.0f;
            s.lifetime = 1.0f;
            s.lifetimeJitter = 0.1f;
            s.speed = 14.0f;
            s.speedJitter = 0.1f;
            s.direction = Vec3(0.05f, -1.0f, 0.0f);
            s.spreadDegrees = 2.0f;
            s.spawnOffset = Vec3(0.0f, 8.0f, 0.0f);
            s.spawnHalfExtents = Vec3(12.0f, 1.0f, 12.0f);
            s.birthColor = {0.75f, 0.82f, 0.95f, 0.5f};
            s.deathColor = {0.75f, 0.82f, 0.95f, 0.5f};
            s.birthSize = 0.03f;
            s.deathSize = 0.03f;
            s.fadeIn = 0.05f;
            s.fadeOut = 0.1f;
            s.stretch = 0.04f;
            s.additive = false;
            s.maxParticles = 1024;
            break;
    }
    return s;
}

ParticleEffect::ParticleEffect(const ParticleEffectSettings& settings) : settings_(settings) {
    settings_.maxParticles = std::clamp(settings_.maxParticles, 0, kMaxParticlesCap);
    settings_.lifetime = std::isfinite(settings_.lifetime) ? std::max(settings_.lifetime, 0.01f) : 1.0f;
    settings_.emitRate =
        std::isfinite(settings_.emitRate) ? std::clamp(settings_.emitRate, 0.0f, kMaxEmitRate) : 0.0f;
    settings_.burstCount = std::clamp(settings_.burstCount, 0, settings_.maxParticles);
    settings_.lifetimeJitter = Clamp(settings_.lifetimeJitter, 0.0f, 0.95f);
    cosSpread_ = PortableCos(Clamp(settings_.spreadDegrees, 0.0f, 180.0f) * (kPi / 180.0f));
    Reset();
}

void ParticleEffect::Reset() {
    particles_.clear();
    emitDebt_ = 0.0f;
    havePreviousEmitter_ = false;
    // xorshift must never hold zero.
    state_ = settings_.seed != 0 ? settings_.seed : 0x9E3779B9u;
    particles_.reserve(static_cast<size_t>(settings_.maxParticles));
}

void ParticleEffect::SetEmitterPosition(const Vec3& position, bool jump) {
    emitter_ = position;
    if (jump)
        previousEmitter_ = position;
}

float ParticleEffect::Random01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticleEffect::RandomDirection() {
    const float length = glm::length(settings_.direction);
    const Vec3 axis = length > 1e-6f ? settings_.direction / length : Vec3(0.0f, 1.0f, 0.0f);
    // Uniform over the spherical cap: cos(theta) uniform between cos(spread) and 1.
    const float cosTheta = 1.0f - Random01() * (1.0f - cosSpread_);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    // A random direction around the axis by rejection sampling in the unit disc: sqrt is exact in
    // IEEE arithmetic while sin/cos differ between C libraries, and the native and web builds must
    // produce the same particles.
    float x = 1.0f;
    float y = 0.0f;
    for (int attempt = 0; attempt < 32; ++attempt) {
        const float px = RandomSigned();
        const float py = RandomSigned();
        const float r2 = px * px + py * py;
        if (r2 <= 1.0f && r2 > 1e-6f) {
            const float r = std::sqrt(r2);
            x = px / r;
            y = py / r;
            break;
        }
    }
    const Vec3 helper = std::fabs(axis.y) < 0.99f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 u = glm::normalize(glm::cross(helper, axis));
    const Vec3 v = glm::cross(axis, u);
    return axis * cosTheta + (u * x + v * y) * sinTheta;
}

void ParticleEffect::Advance(Particle& particle, float seconds, float gravity, float drag) {
    particle.velocity.y -= gravity * seconds;
    particle.velocity *= std::max(0.0f, 1.0f - drag * seconds);
    particle.position += particle.velocity * seconds;
    particle.age += seconds;
}

void ParticleEffect::Spawn(const Vec3& spawnPoint, float preAge) {
    if (particles_.size() >= static_cast<size_t>(settings_.maxParticles))
        return;
    Particle p;
    const Vec3& box = settings_.spawnHalfExtents;
    // One draw per statement: argument evaluation order differs between compilers.
    const float jx = RandomSigned();
    const float jy = RandomSigned();
    const float jz = RandomSigned();
    const Vec3 jitter(jx * box.x, jy * box.y, jz * box.z);
    p.position = spawnPoint + settings_.spawnOffset + jitter;
    const float speed = settings_.speed * (1.0f + RandomSigned() * settings_.speedJitter);
    p.velocity = RandomDirection() * speed;
    p.lifetime = settings_.lifetime * (1.0f + RandomSigned() * settings_.lifetimeJitter);
    p.phase = Random01() * 2.0f * kPi;
    if (preAge >= p.lifetime)
        return;  // would already be gone by the end of this step
    Advance(p, preAge, settings_.gravity, settings_.drag);
    particles_.push_back(p);
}

void ParticleEffect::Burst(int count) {
    // Never more births than there is room for: a huge count must not loop past the cap.
    const int room = settings_.maxParticles - static_cast<int>(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i)
        Spawn(emitter_, 0.0f);
}

void ParticleEffect::Update(float deltaSeconds) {
    if (!(deltaSeconds > 0.0f))
        return;
    const float dt = std::min(deltaSeconds, kMaxStep);
    for (Particle& p : particles_)
        Advance(p, dt, settings_.gravity, settings_.drag);
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!havePreviousEmitter_) {
        previousEmitter_ = emitter_;
        havePreviousEmitter_ = true;
    }
    if (emitting_ && settings_.emitRate > 0.0f) {
        // The debt never exceeds what the cap can take, so the loop below stays short and the
        // float sum keeps changing (at 2^24 adding 1 would no longer move it).
        emitDebt_ = std::min(emitDebt_ + settings_.emitRate * dt, static_cast<float>(settings_.maxParticles));
        while (emitDebt_ >= 1.0f) {
            emitDebt_ -= 1.0f;
            // Births are spread over the step, and along the emitter's path, so a fast-moving trail
            // stays continuous instead of leaving clumps.
            const float preAge = Clamp(emitDebt_ / settings_.emitRate, 0.0f, dt);
            const float along = 1.0f - preAge / dt;
            Spawn(previousEmitter_ + (emitter_ - previousEmitter_) * along, preAge);
        }
    } else {
        emitDebt_ = 0.0f;
    }
    previousEmitter_ = emitter_;
}

void ParticleEffect::AppendBillboards(std::vector<Billboard>* out) const {
    out->reserve(out->size() + particles_.size());
    for (const Particle& p : particles_) {
        const float t = Clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Billboard b;
        b.position = p.position;
        b.size = settings_.birthSize + (settings_.deathSize - settings_.birthSize) * t;
        b.color = Lerp(settings_.birthColor, settings_.deathColor, t);
        float fade = 1.0f;
        if (settings_.fadeIn > 0.0f)
            fade = std::min(fade, t / settings_.fadeIn);
        if (settings_.fadeOut > 0.0f)
            fade = std::min(fade, (1.0f - t) / settings_.fadeOut);
        if (settings_.twinkle > 0.0f) {
            fade *= 1.0f - settings_.twinkle * (0.5f + 0.5f * std::sin(p.phase + p.age * 14.0f));
        }
        b.color.a *= Clamp(fade, 0.0f, 1.0f);
        if (settings_.stretch > 0.0f)
            b.stretch = p.velocity * settings_.stretch;
        b.additive = settings_.additive;
        out->push_back(b);
    }
}

}  // namespace engine
