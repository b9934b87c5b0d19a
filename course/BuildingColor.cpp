/*
 * Draws three factors between about 0.55 and 1 and multiplies them into the model's tint once,
 * keeping its alpha; an object without a ShapeModel draws nothing from the stream.
 */
#include "BuildingColor.h"

#include "engine/core/Random.h"
#include "engine/scene/ShapeModel.h"

void BuildingColor::OnFirstFrame() {
    auto* model = Object()->Get<engine::ShapeModel>();
    if (!model)
        return;
    engine::RandomStream& random = engine::Random::Scenery();
    const float r = random.Range(CHANNEL_MIN, CHANNEL_MAX) / 255.0f;
    const float g = random.Range(CHANNEL_MIN, CHANNEL_MAX) / 255.0f;
    const float b = random.Range(CHANNEL_MIN, CHANNEL_MAX) / 255.0f;
    const engine::Color base = model->Tint();
    model->SetTint(engine::Color{base.r * r, base.g * g, base.b * b, base.a});
}
