#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Paints some parts of a model when it starts: the parts of the ShapeModel on the object's sibling
// `Target` whose names begin with `Prefix` take `Color` and `AltColor` in turn, in the model's
// order. A glider kind's look paints the canopy cells of whatever skin the glider wears.
//
// Template fields: "Target" ("Model"), "Prefix" ("cell"), "Color" ([1, 1, 1, 1]), "AltColor"
// (the same as "Color" when not given).
class PartPaint : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnFirstFrame() override;

private:
    std::string target_ = "Model";
    std::string prefix_ = "cell";
    Color color_{1, 1, 1, 1};
    Color altColor_{1, 1, 1, 1};
};

}  // namespace engine
