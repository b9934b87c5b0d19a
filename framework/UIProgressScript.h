#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class ImageWidget;
class TextWidget;
}  // namespace engine

namespace Velmora {

// The level progress on the head-up display: each time it is shown, and each time the stored
// progress changes under it (a level banked), it counts within PROGRESS_TIME from the stored
// progress up to what the cleared level adds (GameUpProgress), and
// fills the coloured present-box picture along with it, from 5 % of the box at progress 0 to 98 %
// at progress 100.
//
// Template field: "ColorPresentBox" (the object of the coloured present-box picture).
class UIProgressScript : public engine::Behaviour {
public:
    static constexpr float PROGRESS_TIME = 1.0f;

    void ReadFields(engine::FieldReader& fields) override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    bool GetAnimFlg() const { return AnimFlg; }

private:
    static constexpr float FILL_SPAN = 0.93f;
    static constexpr float FILL_START = 0.05f;

    void StartCountUp();

    bool AnimFlg = true;
    float StartTime = 0;
    int CountedFrom = 0;  // the stored progress the count-up started from
    engine::TextWidget* TxtProgress = nullptr;
    engine::ObjectRef ColorPresentBox;
    engine::ImageWidget* ImgColorPresentBox = nullptr;
};

}  // namespace Velmora
