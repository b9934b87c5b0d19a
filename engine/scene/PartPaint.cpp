/*
 * Paints the parts of a sibling's model whose names start with a prefix, once on the first frame,
 * alternating two colours.
 */
#include "PartPaint.h"

#include "ShapeModel.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void PartPaint::ReadFields(FieldReader& fields) {
    fields.Read("Target", target_);
    fields.Read("Prefix", prefix_);
    fields.Read("Color", color_);
    // Copied before AltColor is read, so a template that gives only Color paints all matching
    // parts alike.
    altColor_ = color_;
    fields.Read("AltColor", altColor_);
}

void PartPaint::OnFirstFrame() {
    SceneObject* parent = Object()->Parent();
    SceneObject* target = parent ? parent->FindChild(target_) : nullptr;
    ShapeModel* model = target ? target->Get<ShapeModel>() : nullptr;
    if (!model) {
        Log::Error(Object()->PathName() + ": PartPaint found no ShapeModel on the sibling \"" + target_ +
                   "\"");
        return;
    }
    int painted = 0;
    for (const ShapePart& part : model->Parts()) {
        if (part.name.compare(0, prefix_.size(), prefix_) != 0)
            continue;
        model->FindPart(part.name)->color = painted % 2 == 0 ? color_ : altColor_;
        // Only matches are counted: parts cell1, wing, cell2 get Color, nothing, then AltColor.
        ++painted;
    }
}

}  // namespace engine
