#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "FrameDrawList.h"
#include "ShapePart.h"
#include "engine/core/Component.h"
#include "engine/render/ModelMesh.h"

namespace engine {

class FieldReader;

// A model made of the renderer's procedural shapes, so that gliders, balloons, rings, buildings and
// coins are template data. Drawn while enabled on an active object, following the object.
//
// Template fields: "Parts" (a list, below), "CastShadows" (true), "Tint" ([1, 1, 1, 1], multiplies
// every part's colour), "Alpha" (1, multiplies every part's alpha), "OneMesh" (false; true: while
// every part shows opaque, plain coloured and lit, the model is drawn as one mesh, without the faces
// that lie inside its other parts: a glider's overlapping canopy cells are one draw, not forty, and
// half the triangles, for the same picture).
// A part: {"name", "shape": "box" | "sphere" | "cylinder" | "cone" | "torus" | "plane" | "line",
//   shape sizes: box "size" [x, y, z]; sphere "radius"; cylinder and cone "radius", "height";
//   torus "radius", "tube"; plane "width", "depth" (or "size" [w, d]); line "from", "to" [x, y, z]
//   and "radius" (a thin cylinder between two points, for glider lines and poles);
//   detail "segments", "rings", "tubeSegments", "subdivisions";
//   placement "position", "rotation" (Euler degrees), "scale";
//   look "color" [r, g, b, a], "texture" (picture resource path), "uvScale" [u, v], "unlit",
//   "alpha", "shadows" (casts a shadow; true), "visible" (true)}.
class ShapeModel : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnEnabled() override;
    void OnDisabled() override;
    bool UsesPlacementOnlyToDraw() const override { return true; }

    const std::vector<ShapePart>& Parts() const { return parts_; }
    // Null when no part has that name.
    ShapePart* FindPart(const std::string& name);
    void AddPart(const ShapePart& part);
    void ClearParts();

    const Color& Tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool CastsShadows() const { return castShadows_; }
    void SetCastsShadows(bool casts) { castShadows_ = casts; }
    bool OneMesh() const { return oneMesh_; }
    void SetOneMesh(bool one) { oneMesh_ = one; }
    // The visible parts as one mesh's description, the same object for every model of equal parts
    // (kept for the program's life, so its address can key a mesh cache); null when the model is
    // not drawn as one mesh or some visible part is see-through, textured or unlit.
    const ModelMeshDesc* OneMeshParts() const;

    // Appends one entry per visible part, placed in the world.
    void AppendDraws(std::vector<ShapeDraw>* out) const;

    // Reads one part description; false (with a log line naming `context`) when it is unusable.
    static bool ParsePart(const nlohmann::json& data, const std::string& context, ShapePart* part);

private:
    std::vector<ShapePart> parts_;
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    float alpha_ = 1.0f;
    bool castShadows_ = true;
    bool oneMesh_ = false;
    mutable const ModelMeshDesc* oneMeshParts_ = nullptr;
    mutable bool oneMeshStale_ = true;
};

}  // namespace engine
