#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class TextWidget;
}

namespace Velmora {

// The head-up coin counter: the stored purse plus the coins won in the level so far, or TmpNum
// while the coin fly-in animation counts it up.
class UICoinScript : public engine::Behaviour {
public:
    void OnFirstFrame() override;
    void OnFrame() override;

    // A number to show instead of the stored total while a coin animation runs; 0 means none.
    int TmpNum = 0;

private:
    engine::TextWidget* txt = nullptr;
};

}  // namespace Velmora
