/*
 * Turns the "Parts" list of a template into shapes with a mesh, a placement and a material, and
 * hands them out for drawing in two forms. ReadFields parses each entry through ParsePart into the
 * part list; while enabled, the model is registered with PresentationSystem. AppendDraws then
 * gives one draw per visible part, with the model's tint and alpha applied, while OneMeshParts
 * offers the whole list as a single shared description. That description is cached, so code that
 * alters the parts has to mark it stale.
 */
#include "ShapeModel.h"

#include <cmath>
#include <set>

#include "JsonValueReaders.h"
#include "PresentationSystem.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The turn that takes +y onto `direction` (a unit vector).
Quat TurnUpTo(const Vec3& direction) {
    // For direction (1, 0, 0) the cosine is 0 and the axis is (0, 0, -1), so the turn is 90
    // degrees about -z, which carries +y onto +x.
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const float cosine = glm::dot(up, direction);
    // Near +y or -y the cross product shrinks to zero and cannot be normalized, so directions
    // within about a quarter of a degree of either are answered without it. Straight down has no
    // single axis; x is as good as any other at right angles to y.
    if (cosine > 0.99999f)
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (cosine < -0.99999f)
        return glm::angleAxis(glm::pi<float>(), Vec3(1.0f, 0.0f, 0.0f));
    return glm::angleAxis(std::acos(cosine), glm::normalize(glm::cross(up, direction)));
}

Color Multiply(const Color& a, const Color& b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Returns false after logging, and `part` may then be half filled, so the caller must drop it. The
// reads are chained with &&, so the first value of the wrong kind stops the ones after it.
bool ShapeModel::ParsePart(const nlohmann::json& data, const std::string& context, ShapePart* part) {
    if (!data.is_object()) {
        Log::Error(context + ": a part should be an object");
        return false;
    }
    std::string shape = "box";
    bool ok = ReadString(data, "name", &part->name) && ReadString(data, "shape", &shape);
    int segments = 24, rings = 16, tubeSegments = 12, subdivisions = 1;
    ok = ok && ReadInt(data, "segments", &segments) && ReadInt(data, "rings", &rings) &&
         ReadInt(data, "tubeSegments", &tubeSegments) && ReadInt(data, "subdivisions", &subdivisions);
    Vec3 euler(0.0f);
    ok = ok && ReadVec3(data, "position", &part->position) && ReadVec3(data, "rotation", &euler) &&
         ReadVec3(data, "scale", &part->scale);
    part->rotation = QuatFromEuler(euler);
    float uv[2] = {part->uvScale.x, part->uvScale.y};
    ok = ok && ReadColor(data, "color", &part->color) && ReadString(data, "texture", &part->texture) &&
         ReadFloats(data, "uvScale", uv, 2, 2) && ReadBool(data, "unlit", &part->unlit) &&
         ReadNumber(data, "alpha", &part->alpha) && ReadBool(data, "shadows", &part->castsShadow) &&
         ReadBool(data, "visible", &part->visible);
    part->uvScale = Vec2(uv[0], uv[1]);
    if (!ok) {
        Log::Error(context + ": part " + part->name + " has a value of the wrong kind");
        return false;
    }
    if (shape == "box") {
        Vec3 size(1.0f);
        ok = ReadVec3(data, "size", &size);
        part->mesh = MeshDesc::Box(size);
    } else if (shape == "sphere") {
        float radius = 0.5f;
        ok = ReadNumber(data, "radius", &radius);
        part->mesh = MeshDesc::Sphere(radius, segments, rings);
    } else if (shape == "cylinder" || shape == "cone") {
        float radius = 0.5f, height = 1.0f;
        ok = ReadNumber(data, "radius", &radius) && ReadNumber(data, "height", &height);
        part->mesh = shape == "cone" ? MeshDesc::Cone(radius, height, segments)
                                     : MeshDesc::Cylinder(radius, height, segments);
    } else if (shape == "torus") {
        float radius = 1.0f, tube = 0.25f;
        ok = ReadNumber(data, "radius", &radius) && ReadNumber(data, "tube", &tube);
        // A torus without "segments" gets 32 rather than the general 24, so the key itself is
        // looked up; the value alone cannot tell a default from a written 24.
        part->mesh = MeshDesc::Torus(radius, tube, data.contains("segments") ? segments : 32, tubeSegments);
    } else if (shape == "plane") {
        float size[2] = {1.0f, 1.0f};
        // "width" and "depth" are read after "size" into the same array, so they win: size [4, 2]
        // with width 6 gives a plane of 6 by 2.
        ok = ReadFloats(data, "size", size, 2, 2) && ReadNumber(data, "width", &size[0]) &&
             ReadNumber(data, "depth", &size[1]);
        part->mesh = MeshDesc::Plane(size[0], size[1], subdivisions);
    } else if (shape == "line") {
        // A unit-high cylinder stretched from one point to the other.
        Vec3 from(0.0f), to(0.0f, 1.0f, 0.0f);
        float radius = 0.02f;
        ok =
            ReadVec3(data, "from", &from) && ReadVec3(data, "to", &to) && ReadNumber(data, "radius", &radius);
        const float length = glm::distance(from, to);
        // Must come before the division by length below, which gives the direction TurnUpTo needs
        // as a unit vector.
        if (ok && length < 1e-6f) {
            Log::Error(context + ": line " + part->name + " starts where it ends");
            return false;
        }
        part->mesh = MeshDesc::Cylinder(radius, 1.0f, data.contains("segments") ? segments : 6);
        // From (0, 0, 0) to (0, 0, 4) the centre is (0, 0, 2) and the y scale 4, applied before
        // the turn onto +z. Any "position", "rotation" or "scale" read above is replaced.
        part->position = (from + to) * 0.5f;
        part->rotation = TurnUpTo((to - from) / length);
        part->scale = Vec3(1.0f, length, 1.0f);
    } else {
        Log::Error(context + ": part " + part->name + " has an unknown shape '" + shape + "'");
        return false;
    }
    if (!ok) {
        Log::Error(context + ": part " + part->name + " has a size of the wrong kind");
        return false;
    }
    return true;
}

void ShapeModel::ReadFields(FieldReader& fields) {
    fields.Read("CastShadows", castShadows_);
    fields.Read("OneMesh", oneMesh_);
    fields.Read("Tint", tint_);
    float alpha = alpha_;
    fields.Read("Alpha", alpha);
    SetAlpha(alpha);
    const nlohmann::json* parts = fields.Raw("Parts");
    // Without "Parts" the present shapes stay; a list replaces them all, and an entry that fails
    // to parse is left out while the others are kept.
    if (!parts)
        return;
    const std::string context = Object() ? Object()->PathName() + " ShapeModel" : "ShapeModel";
    if (!parts->is_array()) {
        Log::Error(context + ": Parts should be a list");
        return;
    }
    ClearParts();
    for (const nlohmann::json& entry : *parts) {
        ShapePart part;
        if (ParsePart(entry, context, &part))
            parts_.push_back(part);
    }
}

void ShapeModel::OnEnabled() {
    Object()->GetRuntime().GetService<PresentationSystem>().Register(this);
}

void ShapeModel::OnDisabled() {
    // FindService may give null, unlike the use in OnEnabled, so disabling copes with the
    // presentation being absent.
    if (auto* presentation = Object()->GetRuntime().FindService<PresentationSystem>())
        presentation->Unregister(this);
}

void ShapeModel::AddPart(const ShapePart& part) {
    parts_.push_back(part);
    oneMeshStale_ = true;
}

void ShapeModel::ClearParts() {
    parts_.clear();
    oneMeshStale_ = true;
}

// The pointer leads into the part vector, so adding or clearing parts can invalidate it. Look the
// part up again for each later change, since this call is what marks the cached description stale.
ShapePart* ShapeModel::FindPart(const std::string& name) {
    // The caller may change the part.
    oneMeshStale_ = true;
    for (ShapePart& part : parts_) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

void ShapeModel::SetAlpha(float alpha) {
    // NaN would pass through comparisons unpredictably, so it counts as fully opaque.
    alpha_ = std::isnan(alpha) ? 1.0f : Clamp(alpha, 0.0f, 1.0f);
}

const ModelMeshDesc* ShapeModel::OneMeshParts() const {
    if (!oneMesh_)
        return nullptr;
    if (!oneMeshStale_)
        return oneMeshParts_;
    // Cleared before the scan, so a null answer is cached too and unsuitable parts are not scanned
    // again until something marks them stale.
    oneMeshStale_ = false;
    oneMeshParts_ = nullptr;
    ModelMeshDesc desc;
    for (const ShapePart& part : parts_) {
        if (!part.visible)
            continue;
        // One see-through, textured or unlit visible part rules out the single mesh for the whole
        // model. The model's own tint and alpha are not part of the description, so changing them
        // leaves the cache valid.
        if (part.alpha < 1.0f || part.color.a < 1.0f || !part.texture.empty() || part.unlit)
            return nullptr;
        desc.parts.push_back({part.mesh, part.LocalMatrix(), part.color, part.castsShadow});
    }
    if (desc.parts.empty())
        return nullptr;
    // Every distinct model's parts once, for good: a skin's gliders share them, and their meshes.
    static std::set<ModelMeshDesc> known;
    // Set elements keep their address as the set grows and nothing is erased, so the pointer stays
    // good. Equal descriptions yield the same pointer.
    oneMeshParts_ = &*known.insert(std::move(desc)).first;
    return oneMeshParts_;
}

void ShapeModel::AppendDraws(std::vector<ShapeDraw>* out) const {
    const Mat4 world = Object()->WorldMatrix();
    for (const ShapePart& part : parts_) {
        if (!part.visible)
            continue;
        ShapeDraw draw;
        draw.owner = Object();
        draw.model = this;
        draw.part = part.name;
        draw.mesh = part.mesh;
        draw.world = world * part.LocalMatrix();
        draw.material.baseColor = Multiply(part.color, tint_);
        draw.material.uvScale = part.uvScale;
        draw.material.unlit = part.unlit;
        // The two alphas multiply: a part at 0.5 in a model at 0.5 is drawn at 0.25. The shadow
        // test below uses this product, so a model that starts to fade stops casting at once.
        draw.material.alpha = Clamp(part.alpha, 0.0f, 1.0f) * alpha_;
        draw.texture = part.texture;
        draw.castsShadow = castShadows_ && part.castsShadow && draw.material.alpha >= 1.0f;
        if (draw.material.alpha <= 0.0f)
            continue;  // faded out entirely
        out->push_back(draw);
    }
}

}  // namespace engine
