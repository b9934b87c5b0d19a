/*
 * Stores one step a frame, the emitter's place and the frame's seconds, and replays the steps into
 * a ParticleEffect when something needs the particles. ReadFields fills the settings, OnCreate
 * builds the effect from them, and OnEnabled empties it and puts it at the object. After that
 * OnLateFrame queues steps, and CatchUp runs them in order before drawing, counting, bursting or a
 * change of emission. The queue is mutable, so the const readers can bring the effect up to date.
 */
#include "ParticleEmitter.h"

#include <algorithm>
#include <limits>

#include "PresentationSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

bool ParticleEmitter::StyleFromName(const std::string& name, ParticleStyle* style) {
    static const std::pair<const char*, ParticleStyle> kStyles[] = {
        {"sparkles", ParticleStyle::Sparkles}, {"burst", ParticleStyle::Burst},
        {"trail", ParticleStyle::Trail},       {"wind", ParticleStyle::WindStreaks},
        {"rain", ParticleStyle::Rain},
    };
    for (const auto& [key, value] : kStyles) {
        if (name == key) {
            *style = value;
            return true;
        }
    }
    return false;
}

template <class T>
void ParticleEmitter::ClampField(const char* name, T& value, T low, T high) const {
    // The test asks whether the value is inside the range, so a NaN fails it too and, not being
    // below `low`, becomes `high`.
    if (value >= low && value <= high)
        return;
    const T clamped = value < low ? low : high;
    Log::Error((Object() ? Object()->PathName() : std::string("?")) + " ParticleEmitter: " + name + " " +
               std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high) +
               "; using " + std::to_string(clamped));
    value = clamped;
}

void ParticleEmitter::ReadFields(FieldReader& fields) {
    std::string preset;
    fields.Read("Preset", preset);
    // The preset replaces the whole settings, so it is applied before the single fields, which
    // then change parts of it. An unknown name leaves the settings as they were.
    if (!preset.empty()) {
        ParticleStyle style = ParticleStyle::Sparkles;
        if (StyleFromName(preset, &style)) {
            settings_ = ParticleEffectSettings::Preset(style);
        } else {
            Log::Error("A particle emitter's Preset should be sparkles, burst, trail, wind or rain, not " +
                       preset);
        }
    }
    ParticleEffectSettings& s = settings_;
    fields.Read("EmitRate", s.emitRate);
    fields.Read("BurstCount", s.burstCount);
    fields.Read("Lifetime", s.lifetime);
    fields.Read("Speed", s.speed);
    fields.Read("Direction", s.direction);
    fields.Read("Spread", s.spreadDegrees);
    fields.Read("SpawnBox", s.spawnHalfExtents);
    fields.Read("Gravity", s.gravity);
    fields.Read("Color", s.birthColor);
    fields.Read("EndColor", s.deathColor);
    fields.Read("Size", s.birthSize);
    fields.Read("EndSize", s.deathSize);
    int seed = static_cast<int>(s.seed);
    fields.Read("Seed", seed);
    s.seed = static_cast<std::uint32_t>(seed);
    fields.Read("MaxParticles", s.maxParticles);
    // These drive loops: out of range, they are brought into it here, with a line for the author.
    ClampField("EmitRate", s.emitRate, 0.0f, 100000.0f);
    ClampField("Lifetime", s.lifetime, 0.01f, std::numeric_limits<float>::max());
    ClampField("MaxParticles", s.maxParticles, 1, 10000);
    // MaxParticles is clamped first because it is the upper bound here: with MaxParticles 20000
    // and BurstCount 15000, the first becomes 10000 and then so does the second.
    ClampField("BurstCount", s.burstCount, 0, s.maxParticles);
    fields.Read("Offset", offset_);
    fields.Read("Emitting", emitting_);
    fields.Read("BurstOnStart", burstOnStart_);
}

void ParticleEmitter::OnCreate() {
    effect_ = std::make_unique<ParticleEffect>(settings_);
}

namespace {

// At 60 frames a second, ten minutes of steps (16 bytes each) at most wait to be simulated: longer
// than a race, so a race that draws nothing simulates nothing.
constexpr size_t kMaxPendingSteps = 36000;

}  // namespace

void ParticleEmitter::OnEnabled() {
    PresentationSystem& presentation = Object()->GetRuntime().GetService<PresentationSystem>();
    presentation.Register(this);
    presentation_ = &presentation;
    // Steps left from an earlier enabled spell are dropped, not simulated, as the effect starts
    // again empty. The emitter's place is set before the starting burst so that the burst appears
    // there.
    pending_.clear();
    effect_->Reset();
    effect_->SetEmitting(emitting_);
    effect_->SetEmitterPosition(EmitterPosition(), true);
    if (burstOnStart_)
        effect_->Burst();
}

void ParticleEmitter::OnDisabled() {
    // FindService may give null, and then there is no list to leave.
    if (auto* presentation = Object()->GetRuntime().FindService<PresentationSystem>())
        presentation->Unregister(this);
}

void ParticleEmitter::OnLateFrame() {
    if (presentation_ && presentation_->NoDrawingPromised())
        return;
    pending_.push_back({EmitterPosition(), Time::Delta()});
    // The frame that fills the queue pays for simulating all of it; this bounds the memory to
    // 36000 steps of 16 bytes, about 576 KB.
    if (pending_.size() >= kMaxPendingSteps)
        CatchUp();
}

void ParticleEmitter::CatchUp() const {
    if (!effect_) {
        pending_.clear();
        return;
    }
    // Each step keeps its own place and duration, since one long update from the latest place
    // would give a different trail.
    for (const PendingStep& step : pending_) {
        effect_->SetEmitterPosition(step.emitter);
        effect_->Update(step.seconds);
    }
    pending_.clear();
}

size_t ParticleEmitter::Count() const {
    CatchUp();
    return effect_ ? effect_->Count() : 0;
}

void ParticleEmitter::Burst() {
    // The waiting steps belong to the time before the burst; run afterwards, they would age and
    // move the new particles.
    CatchUp();
    if (effect_) {
        effect_->SetEmitterPosition(EmitterPosition());
        effect_->Burst();
    }
}

void ParticleEmitter::Burst(int count) {
    CatchUp();
    if (effect_) {
        effect_->SetEmitterPosition(EmitterPosition());
        effect_->Burst(count);
    }
}

void ParticleEmitter::SetEmitting(bool emitting) {
    // Frames already noted must be simulated with the old emitting flag, so they run before it
    // changes.
    CatchUp();
    emitting_ = emitting;
    if (effect_)
        effect_->SetEmitting(emitting);
}

void ParticleEmitter::SetSettings(const ParticleEffectSettings& settings) {
    settings_ = settings;
    if (effect_) {
        // The noted steps were meant for the effect being replaced. Before OnCreate there is no
        // effect, and the stored settings are enough, because OnCreate builds from them.
        pending_.clear();
        effect_ = std::make_unique<ParticleEffect>(settings_);
        effect_->SetEmitting(emitting_);
        effect_->SetEmitterPosition(EmitterPosition(), true);
    }
}

void ParticleEmitter::AppendBillboards(std::vector<Billboard>* out) const {
    CatchUp();
    if (effect_)
        effect_->AppendBillboards(out);
}

Vec3 ParticleEmitter::EmitterPosition() const {
    return Object()->TransformPoint(offset_);
}

}  // namespace engine
