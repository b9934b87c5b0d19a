#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/MeshDesc.h"

namespace engine {

// One procedural piece of a model: a mesh shape with a placement relative to its object and a look.
struct ShapePart {
    std::string name;
    MeshDesc mesh = MeshDesc::Box(Vec3(1.0f));
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture;  // resource path of a picture; empty: plain colour
    Vec2 uvScale{1.0f, 1.0f};
    bool unlit = false;
    float alpha = 1.0f;
    bool castsShadow = true;
    bool visible = true;

    Mat4 LocalMatrix() const;
};

}  // namespace engine
