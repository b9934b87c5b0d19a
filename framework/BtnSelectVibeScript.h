#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora {

// Shows and flips the stored vibration setting (VibeSelectFlg). With the setting
// VIBE_SELECT_FLG_NULL the game has no vibration and the button hides itself. Nothing here makes
// the device vibrate.
//
// Template field: "ImgVibe" (the object whose ImageWidget shows the setting).
class BtnSelectVibeScript : public engine::Behaviour {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void OnFirstFrame() override;
    void PointerUpUI();

private:
    void ShowPicture(const char* picture);

    engine::ObjectRef ImgVibe;
};

}  // namespace Velmora
