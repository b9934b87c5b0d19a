/*
 * Looks up the star pictures by child name once and then sets each one every frame to the filled
 * or empty image, according to the banked and newly collected stars.
 */
#include "UIStarScript.h"

#include "GlobalDataScript.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageWidget.h"

namespace Velmora {

void UIStarScript::OnFirstFrame() {
    StarFalse = GlobalDataScript::RESOURCE_STAR_FALSE;
    StarTrue = GlobalDataScript::RESOURCE_STAR_TRUE;
    for (int i = 0; i < STAR_IMAGES; ++i) {
        // Child names count from 1 while the array counts from 0.
        const std::string name = "ImgStar" + std::to_string(i + 1);
        engine::SceneObject* star = Object()->FindChild(name);
        imgStars[i] = star ? star->Get<engine::ImageWidget>() : nullptr;
        if (!imgStars[i])
            engine::Log::Error(Object()->PathName() + ": the star counter has no picture " + name);
    }
}

void UIStarScript::OnFrame() {
    const int stars = GlobalDataScript::StarCount() + GlobalDataScript::TempStar();
    for (int i = 0; i < STAR_IMAGES; ++i) {
        // With one star banked and one picked up, indexes 0 and 1 are filled and 2 is empty; a sum
        // above three simply fills them all.
        if (imgStars[i])
            imgStars[i]->SetPicture(i < stars ? StarTrue : StarFalse);
    }
}

}  // namespace Velmora
