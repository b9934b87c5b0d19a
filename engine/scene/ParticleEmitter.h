#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleEffect.h"

namespace engine {

class PresentationSystem;

// A particle effect that follows its object: sparkles round a pickup, a burst when a balloon pops,
// a trail behind a glider, wind streaks, rain. It simulates in game time after the frame's moves
// (a paused or frozen game freezes it) and starts empty again each time it is enabled. Each
// frame's step (the emitter's place and the frame's game time) is noted at once but simulated only
// when the particles are looked at (drawn, counted, burst) or ten minutes of frames have gathered: a run
// that draws nothing never simulates them, and one that does gets the very same particles. A run that
// has promised never to draw (PresentationSystem::PromiseNoDrawing) does not even note the steps.
//
// Template fields: "Preset" ("sparkles", "burst", "trail", "wind" or "rain"), "Offset" ([0, 0, 0],
// in the object's space), "Emitting" (true), "BurstOnStart" (false), and changes to the preset:
// "EmitRate", "BurstCount", "Lifetime", "Speed", "Direction" (world), "Spread" (degrees),
// "SpawnBox" (half extents), "Gravity", "Color", "EndColor", "Size", "EndSize", "Seed",
// "MaxParticles".
class ParticleEmitter : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    // Its place is read for its particles, which only a drawing looks at.
    bool UsesPlacementOnlyToDraw() const override { return true; }

    void Burst();
    void Burst(int count);
    void SetEmitting(bool emitting);
    bool IsEmitting() const { return emitting_; }
    size_t Count() const;
    const ParticleEffectSettings& Settings() const { return settings_; }
    // Replaces the settings; the effect starts again empty.
    void SetSettings(const ParticleEffectSettings& settings);

    void AppendBillboards(std::vector<Billboard>* out) const;

    // "sparkles" and the others; false for an unknown name.
    static bool StyleFromName(const std::string& name, ParticleStyle* style);

private:
    struct PendingStep {
        Vec3 emitter;
        float seconds;
    };

    Vec3 EmitterPosition() const;
    // Simulates the steps noted since the particles were last looked at.
    void CatchUp() const;
    template <class T>
    void ClampField(const char* name, T& value, T low, T high) const;

    ParticleEffectSettings settings_ = ParticleEffectSettings::Preset(ParticleStyle::Sparkles);
    const PresentationSystem* presentation_ = nullptr;  // the runtime's, once enabled
    std::unique_ptr<ParticleEffect> effect_;
    mutable std::vector<PendingStep> pending_;
    Vec3 offset_{0.0f};
    bool emitting_ = true;
    bool burstOnStart_ = false;
};

}  // namespace engine
