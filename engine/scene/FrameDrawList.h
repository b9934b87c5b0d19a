#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDesc.h"
#include "engine/render/RenderEnvironment.h"

namespace engine {

class SceneObject;
class ShapeModel;

// One part of a model as the frame draws it, before any GPU object exists: the procedural mesh to
// use, where it is in the world and how it looks (its picture named by resource path).
struct ShapeDraw {
    const SceneObject* owner = nullptr;
    const ShapeModel* model = nullptr;  // the model the part belongs to
    std::string part;                   // the part's name in its model
    MeshDesc mesh;
    Mat4 world{1.0f};
    Material material;    // material.texture stays null here
    std::string texture;  // resource path of the picture; empty: none
    bool castsShadow = true;
};

// Everything the 3D part of a frame needs, gathered from the active scene objects.
struct FrameDrawList {
    Camera camera;
    const SceneObject* cameraObject = nullptr;  // null: the default view
    RenderEnvironment environment;
    std::vector<ShapeDraw> shapes;
    std::vector<Billboard> billboards;
};

}  // namespace engine
