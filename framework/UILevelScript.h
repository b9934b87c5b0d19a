#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class TextWidget;
}

namespace Velmora {

// The head-up level number.
class UILevelScript : public engine::Behaviour {
public:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::TextWidget* txt = nullptr;
};

}  // namespace Velmora
