#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Tints the ShapeModel on its object when it starts: an instance of a model template gets colours
// of its own (a stage's palette) without a copy of the model.
//
// Template fields: "Tint" ([1, 1, 1, 1], multiplies every part's colour).
class ShapeTint : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnFirstFrame() override;

    const Color& Tint() const { return tint_; }

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace engine
