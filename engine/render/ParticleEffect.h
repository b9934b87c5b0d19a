#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Billboard.h"

namespace engine {

enum class ParticleStyle { Sparkles, Burst, Trail, WindStreaks, Rain };

// Everything that shapes an effect. Start from Preset() and adjust what the scene needs.
struct ParticleEffectSettings {
    ParticleStyle style = ParticleStyle::Sparkles;
    float emitRate = 20.0f;       // particles per second while emitting
    int burstCount = 40;          // particles per Burst()
    float lifetime = 1.5f;        // seconds
    float lifetimeJitter = 0.2f;  // each lifetime varies by up to this fraction either way
    float speed = 1.0f;           // metres per second at birth
    float speedJitter = 0.3f;     // fraction either way
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float spreadDegrees = 180.0f;  // half-angle of the cone around direction (180 = every way)
    Vec3 spawnOffset{0.0f};        // where the spawn box sits relative to the emitter
    Vec3 spawnHalfExtents{0.0f};   // particles appear anywhere inside this box
    float gravity = 0.0f;          // downward acceleration, m/s^2
    float drag = 0.0f;             // fraction of velocity lost per second
    Color birthColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color deathColor{1.0f, 1.0f, 1.0f, 0.0f};
    float birthSize = 0.3f;
    float deathSize = 0.1f;
    float fadeIn = 0.1f;   // fraction of the life spent fading in
    float fadeOut = 0.3f;  // fraction of the life spent fading out
    float twinkle = 0.0f;  // 0..1 how strongly brightness flickers
    float stretch = 0.0f;  // seconds of motion a streak spans; 0 = round sprites
    bool additive = true;
    int maxParticles = 512;
    std::uint32_t seed = 1;

    static ParticleEffectSettings Preset(ParticleStyle style);
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float phase = 0.0f;  // per-particle offset for the twinkle
};

// A CPU particle effect. Given the same settings (seed included) and the same calls, it produces the
// same particles on every run, natively and on the web: it uses its own random generator, no clock and
// no library trigonometry in the simulation.
class ParticleEffect {
public:
    explicit ParticleEffect(const ParticleEffectSettings& settings);

    // Births during the next Update are spread along the way from the previous position; `jump` skips
    // that, e.g. when the effect is moved to a new place.
    void SetEmitterPosition(const Vec3& position, bool jump = false);
    const Vec3& EmitterPosition() const { return emitter_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    bool IsEmitting() const { return emitting_; }

    void Burst() { Burst(settings_.burstCount); }
    void Burst(int count);
    // Ages, moves and removes particles, then emits new ones spread over the step.
    void Update(float deltaSeconds);
    // Removes every particle and restarts the random sequence from the seed.
    void Reset();

    void AppendBillboards(std::vector<Billboard>* out) const;
    const std::vector<Particle>& Particles() const { return particles_; }
    size_t Count() const { return particles_.size(); }
    const ParticleEffectSettings& Settings() const { return settings_; }

private:
    float Random01();
    float RandomSigned() { return Random01() * 2.0f - 1.0f; }
    Vec3 RandomDirection();
    // `spawnPoint` is the emitter position at birth; `preAge` is how long ago within the step it was.
    void Spawn(const Vec3& spawnPoint, float preAge);
    static void Advance(Particle& particle, float seconds, float gravity, float drag);

    ParticleEffectSettings settings_;
    std::vector<Particle> particles_;
    Vec3 emitter_{0.0f};
    Vec3 previousEmitter_{0.0f};
    bool emitting_ = true;
    bool havePreviousEmitter_ = false;
    float emitDebt_ = 0.0f;
    float cosSpread_ = -1.0f;
    std::uint32_t state_ = 1;
};

}  // namespace engine
