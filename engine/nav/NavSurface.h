#pragma once

#include <memory>
#include <string>

#include "NavMesh.h"
#include "engine/core/Component.h"

namespace engine {

// The walkable ground of a scene for path-finding agents: a navigation mesh baked, when the object
// is created, from the tops of the box and plane parts of the ShapeModels on this object and its
// descendants (a city's streets), placed in the world. Agents (NavAgent) drive on it; it moves
// them once per frame, in game time, so a frozen game holds them where they are.
//
// Template fields: "CellSize" (0.3), "CellHeight" (0.2), "AgentRadius" (0.5, the mesh keeps this
// far from the street's edges), "AgentHeight" (2), "MaxClimb" (0.6), "MaxEdgeLength" (12; 0 keeps
// the outline's edges whole), "MaxAgents" (64).
class NavSurface : public Component {
public:
    void ReadFields(FieldReader& fields) override;
    void OnCreate() override;
    // Its bakes read the models below it.
    bool ReadsPlacementsBelow() const override { return true; }

    // Null when the bake failed (logged once) or nothing was baked yet.
    NavMesh* Mesh();
    const NavBakeSettings& Settings() const { return settings_; }
    void SetSettings(const NavBakeSettings& settings) { settings_ = settings; }
    // Bakes again from the geometry as it is now; false (with a log line) when it fails.
    bool Bake();
    // Milliseconds the last bake took.
    double LastBakeMilliseconds() const { return bakeMilliseconds_; }

    // Moves the agents by this frame's game time; only the first call of a frame does anything.
    void StepAgents();

    // The triangles of the walkable surface under `root`, in world space.
    static void CollectWalkableTriangles(const SceneObject& root, std::vector<Vec3>* vertices,
                                         std::vector<int>* triangles);

private:
    NavBakeSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    bool baked_ = false;
    double bakeMilliseconds_ = 0.0;
    int steppedFrame_ = -1;
};

}  // namespace engine
