/*
 * Gathers the upward faces of box and plane parts below an object, bakes them into a NavMesh and
 * steps its agents once a frame. AppendTree walks the active objects, AppendModel places each
 * part's top face in the world as two triangles, and Bake passes the lists on with the settings.
 * The bake happens on creation or at the first call to Mesh, whichever comes first, so settings
 * must be in place before then or be followed by another Bake.
 */
#include "NavSurface.h"

#include <chrono>
#include <cstdio>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ShapeModel.h"

namespace engine {

namespace {

// The four corners of a part's top face, in the part's own space: a box's lid or a plane.
bool TopFace(const ShapePart& part, Vec3 corners[4]) {
    float halfX = 0.0f;
    float halfZ = 0.0f;
    float top = 0.0f;
    // A box is centred on its origin, so its lid lies at half its height: 0.1 for a box 0.2 high.
    // A plane stays at 0.
    if (part.mesh.shape == MeshShape::Box) {
        halfX = part.mesh.dimensions.x * 0.5f;
        halfZ = part.mesh.dimensions.z * 0.5f;
        top = part.mesh.dimensions.y * 0.5f;
    } else if (part.mesh.shape == MeshShape::Plane) {
        halfX = part.mesh.dimensions.x * 0.5f;
        halfZ = part.mesh.dimensions.z * 0.5f;
    } else {
        return false;
    }
    corners[0] = Vec3(-halfX, top, -halfZ);
    corners[1] = Vec3(-halfX, top, halfZ);
    corners[2] = Vec3(halfX, top, halfZ);
    corners[3] = Vec3(halfX, top, -halfZ);
    return true;
}

void AppendModel(const SceneObject& object, const ShapeModel& model, std::vector<Vec3>* vertices,
                 std::vector<int>* triangles) {
    const Mat4 world = object.WorldMatrix();
    for (const ShapePart& part : model.Parts()) {
        Vec3 corners[4];
        if (!TopFace(part, corners))
            continue;
        const Mat4 placement = world * part.LocalMatrix();
        // Indices count from the shared list's current end: a second part starts at 4 and adds 4,
        // 5, 6 and 4, 6, 7.
        const int first = static_cast<int>(vertices->size());
        for (const Vec3& corner : corners)
            vertices->push_back(Vec3(placement * glm::vec4(corner, 1.0f)));
        // Wound so that the face points up for Recast's slope test.
        for (int index : {0, 1, 2, 0, 2, 3})
            triangles->push_back(first + index);
    }
}

void AppendTree(const SceneObject& object, std::vector<Vec3>* vertices, std::vector<int>* triangles) {
    // An inactive object drops its whole subtree.
    if (!object.ActiveInHierarchy())
        return;
    for (const ShapeModel* model : object.GetAll<ShapeModel>())
        AppendModel(object, *model, vertices, triangles);
    for (const auto& child : object.Children())
        AppendTree(*child, vertices, triangles);
}

}  // namespace

// The slope limit has no field and changes only through SetSettings.
void NavSurface::ReadFields(FieldReader& fields) {
    fields.Read("CellSize", settings_.cellSize);
    fields.Read("CellHeight", settings_.cellHeight);
    fields.Read("AgentRadius", settings_.agentRadius);
    fields.Read("AgentHeight", settings_.agentHeight);
    fields.Read("MaxClimb", settings_.maxClimb);
    fields.Read("MaxEdgeLength", settings_.maxEdgeLength);
    fields.Read("MaxAgents", settings_.maxAgents);
}

void NavSurface::OnCreate() {
    if (!baked_)
        Bake();
}

NavMesh* NavSurface::Mesh() {
    if (!baked_)
        Bake();
    return mesh_.get();
}

void NavSurface::CollectWalkableTriangles(const SceneObject& root, std::vector<Vec3>* vertices,
                                          std::vector<int>* triangles) {
    AppendTree(root, vertices, triangles);
}

bool NavSurface::Bake() {
    // Set before the outcome is known, so Mesh does not repeat a failed bake on each call.
    baked_ = true;
    const auto start = std::chrono::steady_clock::now();
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    CollectWalkableTriangles(*Object(), &vertices, &triangles);
    std::string error;
    // Replaces the previous mesh even on failure, so pointers from Mesh and agent handles from
    // before are no longer valid.
    mesh_ = NavMesh::Bake(vertices, triangles, settings_, &error);
    bakeMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!mesh_) {
        Log::Error("NavSurface " + Object()->PathName() + ": no navigation mesh: " + error);
        return false;
    }
    char line[160];
    std::snprintf(line, sizeof(line), ": %d polygons from %zu triangles in %.1f ms", mesh_->PolygonCount(),
                  triangles.size() / 3, bakeMilliseconds_);
    Log::Info("NavSurface " + Object()->PathName() + line);
    return true;
}

void NavSurface::StepAgents() {
    // Several agents may call this in one frame; without the check each call would move the whole
    // crowd again.
    if (steppedFrame_ == Time::FrameCount())
        return;
    steppedFrame_ = Time::FrameCount();
    if (mesh_)
        mesh_->Update(Time::Delta());
}

}  // namespace engine
