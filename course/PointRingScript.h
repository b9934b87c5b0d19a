#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class SoundEmitter;
}

// A boost ring's own trigger volume. A glider flying into it shows the ring effect, travelling
// with it; for the player's glider the ring also plays its sound and adds one to the race's ring
// count. The glider starts its own speed boost from its contact rules. A ring never wears out:
// every passage of every glider counts.
//
// Template field: "RingEffect" (the effect's template). The ring's sound is the SoundEmitter on
// its own object.
class PointRingScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void OnTriggerEntered(const engine::Contact& contact) override;

    // The last effect made.
    engine::SceneObject* GetTemp() const { return Temp.Get(); }
    engine::SoundEmitter* GetAccele() const { return Accele; }

private:
    static constexpr float EFFECT_SECONDS = 2.0f;

    std::string RingEffect;
    engine::ObjectRef Temp;
    engine::SoundEmitter* Accele = nullptr;
};
