/*
 * Keeps a tint read from the template and hands it to the ShapeModel on the same object at the
 * first frame, replacing the model's own.
 */
#include "ShapeTint.h"

#include "ShapeModel.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void ShapeTint::ReadFields(FieldReader& fields) {
    fields.Read("Tint", tint_);
}

void ShapeTint::OnFirstFrame() {
    if (auto* model = Object()->Get<ShapeModel>())
        model->SetTint(tint_);
    else
        Log::Error(Object()->PathName() + ": ShapeTint found no ShapeModel to tint");
}

}  // namespace engine
