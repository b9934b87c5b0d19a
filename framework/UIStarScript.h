#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class ImageWidget;
}

namespace Velmora {

// The three head-up stars: as many of the pictures of the children "ImgStar1", "ImgStar2" and
// "ImgStar3" are filled as the stars banked plus those picked up in the level (at most three).
class UIStarScript : public engine::Behaviour {
public:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static constexpr int STAR_IMAGES = 3;

    std::array<engine::ImageWidget*, STAR_IMAGES> imgStars{};
    std::string StarFalse;
    std::string StarTrue;
};

}  // namespace Velmora
