#pragma once

#include <vector>

#include "UiDrawCommand.h"

namespace engine {

class UiSystem;

// Turns the laid-out interface into drawing commands, in drawing order: every canvas element's
// picture, then its input-field text, then its label; the debug overlay last, above everything.
// A button's picture is darkened while the pointer holds it. Headless: no graphics needed.
class UiDrawList {
public:
    static void Build(UiSystem& system, float screenWidth, float screenHeight,
                      std::vector<UiDrawCommand>* commands);
};

}  // namespace engine
