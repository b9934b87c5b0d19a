/*
 * Bakes triangles into a single-tile navigation mesh with Recast and runs path queries and a crowd
 * of agents on it with Detour. MakeNavBackend turns the settings into grid units, voxelises the
 * surface, traces it into polygons, packs those into Detour's tile format and hands the bytes to
 * RecastBackend::Init. From then on the crowd owns how agents move, while slots_ keeps what was
 * asked of each agent under the same index, so a handle is valid for both. SetTarget, ClearTarget
 * and SetMaxSpeed change the two together, and Update does the planning and moving.
 */
#include "NavBackend.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Detour's default query filter skips polygons whose flags are zero, so a polygon needs this bit
// to be found or crossed.
constexpr unsigned short kWalkableFlag = 1;
// A path search keeps a few search states per polygon: room for four for every polygon (within
// these bounds) and no more, so a small mesh does not pay for a large search pool.
constexpr int kMinQueryNodes = 64;
// With four per polygon, 10 polygons give 40 and are raised to 64, 500 give 2000, and 2000 give
// 8000, cut to 4096.
constexpr int kMaxQueryNodes = 4096;
// Detour refuses polygons with more than six corners, so this cannot be raised on its own.
constexpr int kMaxVertsPerPoly = 6;

// Recast's build steps, each with its intermediate result freed however the bake ends.
struct RecastBuild {
    // False turns off Recast's own logging and timers; a failed step shows only in its return
    // value.
    rcContext context{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;

    // Recast's free functions accept null, so this works whichever step the build stopped at.
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

rcConfig MakeConfig(const NavBakeSettings& settings, const float* boundsMin, const float* boundsMax) {
    rcConfig config;
    // Fields not set below, such as the tile and border sizes, stay zero: the whole surface
    // becomes one tile.
    std::memset(&config, 0, sizeof(config));
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlopeDegrees;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas count grid cells, not world units: with cells of 0.3, an isolated patch under
    // 64 cells (about 5.8 square units) is dropped. A larger cell size therefore discards larger
    // patches.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kMaxVertsPerPoly;
    // Unlike the cell counts above, both detail values are world distances: a height sample every
    // six cells, and at most one vertical step of error.
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcVcopy(config.bmin, boundsMin);
    rcVcopy(config.bmax, boundsMax);
    // Room above the surface for an agent to stand.
    config.bmax[1] += settings.agentHeight + settings.maxClimb;
    config.bmin[1] -= settings.maxClimb;
    // Needs the bounds filled in first. A surface 100 units wide with cells of 0.3 gives a grid
    // 333 cells wide, and halving the cell size makes four times as many columns.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Always returns false, so a failing step can report and leave in one statement; `error` may be
// null.
bool Fail(std::string* error, const char* what) {
    if (error)
        *error = what;
    return false;
}

// Voxelises the triangles and builds Recast's polygon and detail meshes.
bool BuildPolyMesh(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                   const rcConfig& config, RecastBuild& build, std::string* error) {
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    // Hands the vectors to Recast as a flat float array, which relies on Vec3 being three packed
    // floats and on the list not being empty.
    const float* vertexData = &vertices[0].x;
    build.solid = rcAllocHeightfield();
    if (!build.solid || !rcCreateHeightfield(&build.context, *build.solid, config.width, config.height,
                                             config.bmin, config.bmax, config.cs, config.ch))
        return Fail(error, "the voxel grid could not be made (the surface is too large for its cell size)");
    // Starts as zero, Recast's unwalkable area, because the marking below only writes to triangles
    // that pass the slope test. That test uses the face normal, so a triangle wound to face down
    // stays unwalkable.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&build.context, config.walkableSlopeAngle, vertexData, vertexCount,
                            triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&build.context, vertexData, vertexCount, triangles.data(), areas.data(),
                              triangleCount, *build.solid, config.walkableClimb))
        return Fail(error, "the triangles could not be voxelised");
    // The order matters. This filter can make a span walkable again when it is a low step above
    // walkable ground, so it runs before the ledge and headroom filters, which then judge those
    // spans too.
    rcFilterLowHangingWalkableObstacles(&build.context, config.walkableClimb, *build.solid);
    rcFilterLedgeSpans(&build.context, config.walkableHeight, config.walkableClimb, *build.solid);
    rcFilterWalkableLowHeightSpans(&build.context, config.walkableHeight, *build.solid);

    build.compact = rcAllocCompactHeightfield();
    if (!build.compact || !rcBuildCompactHeightfield(&build.context, config.walkableHeight,
                                                     config.walkableClimb, *build.solid, *build.compact))
        return Fail(error, "the compact height field could not be built");
    // Erosion comes first so that the regions grow only over ground an agent's centre may occupy.
    // The distance field must exist before the regions, which are grown from it.
    if (!rcErodeWalkableArea(&build.context, config.walkableRadius, *build.compact) ||
        !rcBuildDistanceField(&build.context, *build.compact) ||
        !rcBuildRegions(&build.context, *build.compact, 0, config.minRegionArea, config.mergeRegionArea))
        return Fail(error, "the walkable regions could not be built");

    build.contours = rcAllocContourSet();
    if (!build.contours || !rcBuildContours(&build.context, *build.compact, config.maxSimplificationError,
                                            config.maxEdgeLen, *build.contours))
        return Fail(error, "the region outlines could not be built");
    build.polys = rcAllocPolyMesh();
    if (!build.polys ||
        !rcBuildPolyMesh(&build.context, *build.contours, config.maxVertsPerPoly, *build.polys))
        return Fail(error, "the polygon mesh could not be built");
    // Recast reports success even with no polygons. With the default settings erosion takes 2
    // cells from each side, so a strip 3 cells wide vanishes entirely.
    if (build.polys->npolys == 0)
        return Fail(error, "no walkable surface is left once the agent's radius is kept from the edges");
    // The polygons alone are flat between their corners; the detail mesh adds height samples taken
    // from the compact field, so that field must still be alive here.
    build.detail = rcAllocPolyMeshDetail();
    if (!build.detail ||
        !rcBuildPolyMeshDetail(&build.context, *build.polys, *build.compact, config.detailSampleDist,
                               config.detailSampleMaxError, *build.detail))
        return Fail(error, "the detail mesh could not be built");
    return true;
}

// Detour's tile data for Recast's meshes; the caller owns the data (dtFree).
bool CreateTileData(RecastBuild& build, const NavBakeSettings& settings, unsigned char** data, int* size,
                    std::string* error) {
    rcPolyMesh& polys = *build.polys;
    // The flag is taken from the area before the area is overwritten; the other way round no
    // polygon would get the flag and every query would come back empty. Area 0 then serves as the
    // one ground type.
    for (int i = 0; i < polys.npolys; ++i) {
        polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        if (polys.areas[i] == RC_WALKABLE_AREA)
            polys.areas[i] = 0;
    }
    dtNavMeshCreateParams params;
    // Zeroed parameters also mean no off-mesh links and tile position 0, 0.
    std::memset(&params, 0, sizeof(params));
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = build.detail->meshes;
    params.detailVerts = build.detail->verts;
    params.detailVertsCount = build.detail->nverts;
    params.detailTris = build.detail->tris;
    params.detailTriCount = build.detail->ntris;
    // World units here, not the cell counts of rcConfig. The vertices are still grid coordinates,
    // which Detour places with the bounds and cell sizes given below.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = polys.cs;
    params.ch = polys.ch;
    // The bounding volume tree lets box searches such as findNearestPoly skip most polygons.
    params.buildBvTree = true;
    // Detour copies the arrays into one new buffer, so Recast's meshes can be freed afterwards.
    if (!dtCreateNavMeshData(&params, data, size))
        return Fail(error, "Detour could not take the polygon mesh (too many vertices for one tile?)");
    return true;
}

class RecastBackend : public NavBackend {
public:
    ~RecastBackend() override;
    bool Init(unsigned char* data, int size, const NavBakeSettings& settings, std::string* error);

    int PolygonCount() const override;
    bool NearestPoint(const Vec3& point, const Vec3& searchExtents, Vec3* onMesh) const override;
    int AddAgent(const Vec3& position, const NavAgentParams& params) override;
    void RemoveAgent(int handle) override;
    bool IsAgent(int handle) const override;
    bool SetTarget(int handle, const Vec3& target) override;
    void ClearTarget(int handle) override;
    bool HasTarget(int handle) const override;
    void SetMaxSpeed(int handle, float speed) override;
    float MaxSpeed(int handle) const override;
    bool Warp(int handle, const Vec3& position) override;
    Vec3 AgentPosition(int handle) const override;
    Vec3 AgentVelocity(int handle) const override;
    float RemainingDistance(int handle) const override;
    void Update(float seconds) override;

private:
    // The request as the engine made it. The crowd has no counterpart for avoidOthers, and Warp
    // needs the target again after it has reset the crowd's own.
    struct AgentSlot {
        NavAgentParams params;
        bool hasTarget = false;
        Vec3 target{0.0f};
    };
    void ApplyParams(int handle);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    // Half extents for snapping agents and targets to the mesh; Init replaces these with values
    // from the bake settings.
    Vec3 searchExtents_{2.0f, 4.0f, 2.0f};
    std::vector<AgentSlot> slots_;
};

}  // namespace

RecastBackend::~RecastBackend() {
    // The crowd and the query both point into the mesh, so the mesh goes last. A backend whose
    // Init stopped early has null members here, which Detour's free functions accept.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Expects at least one vertex, as the bounds are read from the first one on. The Recast
// intermediates are freed on return, whichever step ends the bake.
std::unique_ptr<NavBackend> MakeNavBackend(const std::vector<Vec3>& vertices,
                                           const std::vector<int>& triangles, const NavBakeSettings& settings,
                                           std::string* error) {
    float boundsMin[3];
    float boundsMax[3];
    rcCalcBounds(&vertices[0].x, static_cast<int>(vertices.size()), boundsMin, boundsMax);
    const rcConfig config = MakeConfig(settings, boundsMin, boundsMax);
    RecastBuild build;
    if (!BuildPolyMesh(vertices, triangles, config, build, error))
        return nullptr;
    unsigned char* data = nullptr;
    int size = 0;
    if (!CreateTileData(build, settings, &data, &size, error))
        return nullptr;
    auto backend = std::make_unique<RecastBackend>();
    // Init takes charge of `data` whether it succeeds or fails, so it must not be freed here.
    if (!backend->Init(data, size, settings, error))
        return nullptr;
    return backend;
}

bool NavBackendFollowsPaths() {
    return true;
}

bool RecastBackend::Init(unsigned char* data, int size, const NavBakeSettings& settings, std::string* error) {
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh did not take it over
        return Fail(error, "Detour could not load the navigation data");
    }
    query_ = dtAllocNavMeshQuery();
    // PolygonCount reads mesh_, so the mesh has to be loaded before the search pool is sized.
    const int nodes = std::min(kMaxQueryNodes, std::max(kMinQueryNodes, PolygonCount() * 4));
    if (!query_ || dtStatusFailed(query_->init(mesh_, nodes)))
        return Fail(error, "the path query could not be made");
    crowd_ = dtAllocCrowd();
    // The crowd sizes its neighbour grid and its placement search from this radius, so it leaves
    // room for agents larger than the baked one: radius 0.5 and cell 0.3 give 2.
    const float maxRadius = std::fmax(settings.agentRadius, settings.cellSize) * 4.0f;
    if (!crowd_ || !crowd_->init(settings.maxAgents, maxRadius, mesh_))
        return Fail(error, "the crowd could not be made");
    // Medium quality avoidance: a few adaptive samples are enough for cars in streets.
    dtObstacleAvoidanceParams avoidance;
    // Starts from the crowd's own values so that the fields not named below keep them. Entry 0 is
    // the one AddAgent selects with obstacleAvoidanceType.
    std::memcpy(&avoidance, crowd_->getObstacleAvoidanceParams(0), sizeof(avoidance));
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    // The defaults give half extents of 2.2 sideways (0.5 * 2 + 0.3 * 4) and 3.2 vertically (2 +
    // 0.6 * 2). The horizontal margin exceeds the strip eroded along the edges, so a point on a
    // street's rim still finds the mesh.
    searchExtents_ = Vec3(settings.agentRadius * 2.0f + settings.cellSize * 4.0f,
                          settings.agentHeight + settings.maxClimb * 2.0f,
                          settings.agentRadius * 2.0f + settings.cellSize * 4.0f);
    // One slot for each index the crowd can hand out.
    slots_.assign(static_cast<size_t>(settings.maxAgents), AgentSlot{});
    return true;
}

int RecastBackend::PolygonCount() const {
    int count = 0;
    // The pointer to const is needed: Detour's public getTile is the const overload.
    const dtNavMesh* mesh = mesh_;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Unused tile entries have no header.
        if (tile && tile->header)
            count += tile->header->polyCount;
    }
    return count;
}

bool RecastBackend::NearestPoint(const Vec3& point, const Vec3& extents, Vec3* onMesh) const {
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour also reports success when the box holds no polygon and leaves the reference at 0, so
    // both are tested.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &extents.x, &filter, &ref, nearest)) || ref == 0)
        return false;
    if (onMesh)
        *onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

int RecastBackend::AddAgent(const Vec3& position, const NavAgentParams& params) {
    Vec3 start;
    if (!NearestPoint(position, searchExtents_, &start))
        return -1;
    dtCrowdAgentParams native;
    std::memset(&native, 0, sizeof(native));
    native.radius = params.radius;
    native.height = params.height;
    native.maxAcceleration = params.maxAcceleration;
    native.maxSpeed = params.maxSpeed;
    // Ranges scale with the agent: a radius of 0.5 looks for neighbours within 6 units and
    // straightens its path over 15.
    native.collisionQueryRange = params.radius * 12.0f;
    native.pathOptimizationRange = params.radius * 30.0f;
    native.separationWeight = 2.0f;
    native.obstacleAvoidanceType = 0;
    const int handle = crowd_->addAgent(&start.x, &native);
    if (handle < 0 || handle >= static_cast<int>(slots_.size()))
        return -1;
    // Must come before ApplyParams, which reads the slot, and wipes whatever an earlier agent left
    // under this index.
    slots_[static_cast<size_t>(handle)] = AgentSlot{params, false, Vec3(0.0f)};
    ApplyParams(handle);
    return handle;
}

// Pushes the slot's speed, acceleration and avoidance choice to the crowd. The handle must be
// valid; callers check it first.
void RecastBackend::ApplyParams(int handle) {
    const dtCrowdAgent* agent = crowd_->getAgent(handle);
    const NavAgentParams& params = slots_[static_cast<size_t>(handle)].params;
    // Copied from the live agent so that radius, ranges and separation weight survive the update.
    dtCrowdAgentParams native = agent->params;
    native.maxSpeed = params.maxSpeed;
    native.maxAcceleration = params.maxAcceleration;
    // The flags are rebuilt from scratch on each call, so raising the speed from 0 turns avoidance
    // back on and setting it to 0 turns it off.
    native.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // An agent held still takes no part in avoidance: it has no speed to sample with.
    if (params.avoidOthers && params.maxSpeed > 0.0f)
        native.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    crowd_->updateAgentParameters(handle, &native);
}

void RecastBackend::RemoveAgent(int handle) {
    if (!IsAgent(handle))
        return;
    // The crowd may give this index to the next agent added, so a handle kept after removal can
    // come to mean a different agent.
    crowd_->removeAgent(handle);
    slots_[static_cast<size_t>(handle)] = AgentSlot{};
}

bool RecastBackend::IsAgent(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(slots_.size()))
        return false;
    // The crowd returns its entry for unused indices too; only `active` tells whether an agent
    // lives there.
    const dtCrowdAgent* agent = crowd_->getAgent(handle);
    return agent && agent->active;
}

bool RecastBackend::SetTarget(int handle, const Vec3& target) {
    if (!IsAgent(handle))
        return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Searched here rather than through NearestPoint because the crowd also needs the polygon
    // reference.
    if (dtStatusFailed(query_->findNearestPoly(&target.x, &searchExtents_.x, &filter, &ref, nearest)) ||
        ref == 0)
        return false;
    // This only queues the request; the path is planned during later updates. The slot changes
    // after it is accepted, so on failure an earlier target stays in force.
    if (!crowd_->requestMoveTarget(handle, ref, nearest))
        return false;
    AgentSlot& slot = slots_[static_cast<size_t>(handle)];
    slot.hasTarget = true;
    // Keeps the snapped point, not the one asked for, so the remaining distance can reach zero.
    slot.target = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

void RecastBackend::ClearTarget(int handle) {
    if (!IsAgent(handle))
        return;
    crowd_->resetMoveTarget(handle);
    // The stored point may stay, since it is read only while hasTarget is true.
    slots_[static_cast<size_t>(handle)].hasTarget = false;
}

bool RecastBackend::HasTarget(int handle) const {
    return IsAgent(handle) && slots_[static_cast<size_t>(handle)].hasTarget;
}

void RecastBackend::SetMaxSpeed(int handle, float speed) {
    if (!IsAgent(handle))
        return;
    slots_[static_cast<size_t>(handle)].params.maxSpeed = speed;
    ApplyParams(handle);
}

float RecastBackend::MaxSpeed(int handle) const {
    // An unknown handle and an agent held at speed 0 both give 0; IsAgent tells them apart.
    return IsAgent(handle) ? slots_[static_cast<size_t>(handle)].params.maxSpeed : 0.0f;
}

bool RecastBackend::Warp(int handle, const Vec3& position) {
    if (!IsAgent(handle))
        return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Nothing has been changed yet, so a failed warp leaves the agent where it was, still on its
    // path.
    if (dtStatusFailed(query_->findNearestPoly(&position.x, &searchExtents_.x, &filter, &ref, nearest)) ||
        ref == 0)
        return false;
    // What the crowd does for a new agent, on the same slot, so the handle stays.
    dtCrowdAgent* agent = crowd_->getEditableAgent(handle);
    // The old corridor, wall segments, neighbours and corners all describe the place the agent
    // left. Keeping them would steer it by walls and corners that are no longer near.
    agent->corridor.reset(ref, nearest);
    agent->boundary.reset();
    agent->partial = false;
    agent->topologyOptTime = 0.0f;
    agent->targetReplanTime = 0.0f;
    agent->nneis = 0;
    agent->ncorners = 0;
    // The agent starts from rest at the new place.
    dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
    dtVcopy(agent->npos, nearest);
    agent->desiredSpeed = 0.0f;
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    agent->targetState = DT_CROWDAGENT_TARGET_NONE;
    const AgentSlot& slot = slots_[static_cast<size_t>(handle)];
    // The reset dropped the crowd's target, so the path is requested again from the new position.
    if (slot.hasTarget)
        SetTarget(handle, slot.target);
    return true;
}

Vec3 RecastBackend::AgentPosition(int handle) const {
    if (!IsAgent(handle))
        return Vec3(0.0f);
    const float* p = crowd_->getAgent(handle)->npos;
    return Vec3(p[0], p[1], p[2]);
}

Vec3 RecastBackend::AgentVelocity(int handle) const {
    if (!IsAgent(handle))
        return Vec3(0.0f);
    const float* v = crowd_->getAgent(handle)->vel;
    return Vec3(v[0], v[1], v[2]);
}

float RecastBackend::RemainingDistance(int handle) const {
    if (!HasTarget(handle))
        return 0.0f;
    const dtCrowdAgent* agent = crowd_->getAgent(handle);
    const Vec3 position(agent->npos[0], agent->npos[1], agent->npos[2]);
    const Vec3& target = slots_[static_cast<size_t>(handle)].target;
    // A path being planned, or one with no corners yet, gives nothing to measure along.
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->ncorners == 0)
        return glm::length(target - position);
    // Along the corners of the path ahead, then straight on from the last one to the target.
    float distance = 0.0f;
    Vec3 from = position;
    // The crowd keeps just the next few corners, so a long path is exact up to the last of them
    // and straight beyond. From (0,0,0) by a corner at (3,0,4) to a target at (3,0,10) this gives
    // 5 + 6 = 11; a last corner flagged as the path's end adds nothing more.
    for (int i = 0; i < agent->ncorners; ++i) {
        const float* c = &agent->cornerVerts[i * 3];
        const Vec3 corner(c[0], c[1], c[2]);
        distance += glm::length(corner - from);
        from = corner;
    }
    if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += glm::length(target - from);
    return distance;
}

void RecastBackend::Update(float seconds) {
    crowd_->update(seconds, nullptr);
}

}  // namespace engine
