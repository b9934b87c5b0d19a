#include "BuildingColor.h"

#include "engine/core/Random.h"
#include "engine/scene/ShapeModel.h"

void BuildingColor::OnFirstFrame() {
    auto* model = Object()->Get<engine::ShapeModel>();
    if (!model)
        return;
    const float r = engine::Random::Range(CHANNEL_MIN, CHANNEL_MAX) / 255.0f;
    const float g = engine::Random::Range(CHANNEL_MIN, CHANNEL_MAX) / 255.0f;
    const float b = engine::Random::Range(CHANNEL_MIN, CHANNEL_MAX) / 255.0f;
    model->SetTint(engine::Color{r, g, b, 1.0f});
}
