// Agents for a build without Recast: each drives straight toward its target over the baked
// triangles, slowing down as it arrives and keeping apart from the others. Scenes lay their
// waypoints so that the straight lines between them stay on the streets.

#include <algorithm>
#include <cmath>

#include "NavBackend.h"

namespace engine {

namespace {

constexpr float kArriveRadius = 1.0f;  // within this distance of the target the agent slows down

// Corners are copied out of the vertex list, so the backend does not depend on the caller's arrays
// after the bake.
struct Triangle {
    Vec3 a, b, c;
};

// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Triangle& t) {
    const Vec3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The tests go corner, edge, then face, and each return relies on the earlier ones having
    // failed. d1 to d6 are the projections onto ab and ac of the vector from each corner to p.
    if (d1 <= 0 && d2 <= 0)
        return t.a;
    const Vec3 bp = p - t.b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return t.b;
    // vc, vb and va are the unscaled weights of c, b and a; one that is not positive means p lies
    // beyond the opposite edge. With a = (0,0,0), b = (4,0,0), c = (0,0,4) and p = (2,0,-1), vc is
    // -64, d1 is 8 and d3 is -8, so the answer is halfway along ab, at (2,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return t.a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - t.c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return t.c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return t.a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // p projects inside the face. For the same triangle and p = (1,2,1), va = 128 and vb = vc =
    // 64, so b and c weigh 0.25 each and the result is (1,0,1).
    const float denominator = 1.0f / (va + vb + vc);
    return t.a + ab * (vb * denominator) + ac * (vc * denominator);
}

class DirectBackend : public NavBackend {
public:
    // The agent table gets its full size here and never grows, so slot indices can serve as
    // handles. Indices are used unchecked and must lie within `vertices`, which NavMesh::Bake
    // makes sure of.
    DirectBackend(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                  const NavBakeSettings& settings)
        : agents_(static_cast<size_t>(settings.maxAgents)) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            triangles_.push_back({vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]});
        // How far a start, target or moved position may be from the triangles and still snap to
        // them. A radius of 0.5 with a cell size of 0.25 allows 1 + 1 = 2 sideways.
        extents_ = Vec3(settings.agentRadius * 2.0f + settings.cellSize * 4.0f,
                        settings.agentHeight + settings.maxClimb * 2.0f,
                        settings.agentRadius * 2.0f + settings.cellSize * 4.0f);
    }

    int PolygonCount() const override { return static_cast<int>(triangles_.size()); }

    // Scans every triangle, so the cost grows with the mesh. `extents` is a half-size for each
    // axis, tested on each triangle's nearest point; among those that pass, the shortest straight
    // distance wins and the first one keeps a tie. `onMesh` may be null and is left unwritten when
    // nothing is found.
    bool NearestPoint(const Vec3& point, const Vec3& extents, Vec3* onMesh) const override {
        bool found = false;
        float best = 0.0f;
        for (const Triangle& triangle : triangles_) {
            const Vec3 q = ClosestOnTriangle(point, triangle);
            const Vec3 d = glm::abs(q - point);
            if (d.x > extents.x || d.y > extents.y || d.z > extents.z)
                continue;
            const float distance = glm::length(q - point);
            if (!found || distance < best) {
                found = true;
                best = distance;
                if (onMesh)
                    *onMesh = q;
            }
        }
        return found;
    }

    // Returns the index of the first free slot, or -1 when the position is off the mesh or the
    // table is full. Slots are reused, so a handle must be dropped once its agent is removed, as
    // NavAgent::Leave does.
    int AddAgent(const Vec3& position, const NavAgentParams& params) override {
        Vec3 start(0.0f);
        if (!NearestPoint(position, extents_, &start))
            return -1;
        for (size_t i = 0; i < agents_.size(); ++i) {
            if (!agents_[i].active) {
                // Filled by position, so this must follow the order of Agent's fields; swapping
                // two of the Vec3 members would still compile.
                agents_[i] = Agent{true, params, start, Vec3(0.0f), false, Vec3(0.0f)};
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void RemoveAgent(int handle) override {
        if (IsAgent(handle))
            agents_[static_cast<size_t>(handle)].active = false;
    }
    bool IsAgent(int handle) const override {
        return handle >= 0 && handle < static_cast<int>(agents_.size()) &&
               agents_[static_cast<size_t>(handle)].active;
    }
    // The target is stored as its snapped point. On failure the agent keeps the target it had.
    bool SetTarget(int handle, const Vec3& target) override {
        Vec3 onMesh(0.0f);
        if (!IsAgent(handle) || !NearestPoint(target, extents_, &onMesh))
            return false;
        Agent& agent = agents_[static_cast<size_t>(handle)];
        agent.hasTarget = true;
        agent.target = onMesh;
        return true;
    }
    void ClearTarget(int handle) override {
        if (IsAgent(handle))
            agents_[static_cast<size_t>(handle)].hasTarget = false;
    }
    // Stays true after arrival: Desired just gives zero there, and the target remains until it is
    // cleared or replaced.
    bool HasTarget(int handle) const override {
        return IsAgent(handle) && agents_[static_cast<size_t>(handle)].hasTarget;
    }
    void SetMaxSpeed(int handle, float speed) override {
        if (IsAgent(handle))
            agents_[static_cast<size_t>(handle)].params.maxSpeed = speed;
    }
    float MaxSpeed(int handle) const override {
        return IsAgent(handle) ? agents_[static_cast<size_t>(handle)].params.maxSpeed : 0.0f;
    }
    // Stops the agent but keeps its target, so it sets off again from the new place on the next
    // update.
    bool Warp(int handle, const Vec3& position) override {
        Vec3 onMesh(0.0f);
        if (!IsAgent(handle) || !NearestPoint(position, extents_, &onMesh))
            return false;
        Agent& agent = agents_[static_cast<size_t>(handle)];
        agent.position = onMesh;
        agent.velocity = Vec3(0.0f);
        return true;
    }
    Vec3 AgentPosition(int handle) const override {
        return IsAgent(handle) ? agents_[static_cast<size_t>(handle)].position : Vec3(0.0f);
    }
    Vec3 AgentVelocity(int handle) const override {
        return IsAgent(handle) ? agents_[static_cast<size_t>(handle)].velocity : Vec3(0.0f);
    }
    // A straight line, height included, since this backend has no path to measure along.
    float RemainingDistance(int handle) const override {
        if (!HasTarget(handle))
            return 0.0f;
        const Agent& agent = agents_[static_cast<size_t>(handle)];
        return glm::length(agent.target - agent.position);
    }

    // Works in two passes: all velocities are settled from the positions of the last update before
    // anyone moves. Moving inside the first loop would make the result depend on slot order.
    void Update(float seconds) override {
        for (size_t i = 0; i < agents_.size(); ++i) {
            if (agents_[i].active)
                Steer(i, seconds);
        }
        for (Agent& agent : agents_) {
            if (!agent.active)
                continue;
            // Velocity is horizontal, as Desired and the avoidance push both have y = 0; snapping
            // to the nearest triangle is what carries the agent up and down slopes.
            const Vec3 moved = agent.position + agent.velocity * seconds;
            Vec3 onMesh(0.0f);
            // Off the triangles the agent stops where it was.
            if (NearestPoint(moved, extents_, &onMesh))
                agent.position = onMesh;
            else
                agent.velocity = Vec3(0.0f);
        }
    }

private:
    struct Agent {
        bool active = false;
        NavAgentParams params;
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        bool hasTarget = false;
        Vec3 target{0.0f};
    };

    // The horizontal velocity the agent would like if it were alone. The speed falls linearly
    // inside kArriveRadius: at a top speed of 3.5 and 0.4 from the target it is 1.4. The
    // tiny-distance check also avoids dividing by zero.
    Vec3 Desired(const Agent& agent) const {
        if (!agent.hasTarget || agent.params.maxSpeed <= 0.0f)
            return Vec3(0.0f);
        Vec3 toTarget = agent.target - agent.position;
        toTarget.y = 0.0f;
        const float distance = glm::length(toTarget);
        if (distance < 1e-4f)
            return Vec3(0.0f);
        const float speed = agent.params.maxSpeed * std::min(1.0f, distance / kArriveRadius);
        return toTarget * (speed / distance);
    }

    // Toward the target, pushed sideways away from agents closer than both radii with room.
    void Steer(size_t index, float seconds) {
        Agent& agent = agents_[index];
        Vec3 desired = Desired(agent);
        for (size_t j = 0; j < agents_.size(); ++j) {
            const Agent& other = agents_[j];
            // Avoidance is one-sided: an agent with avoidOthers off is not pushed, but others
            // still steer around it.
            if (j == index || !other.active || !agent.params.avoidOthers || agent.params.maxSpeed <= 0.0f)
                continue;
            Vec3 away = agent.position - other.position;
            away.y = 0.0f;
            const float distance = glm::length(away);
            // Three times the summed radii, so two agents of radius 0.5 start to react at a
            // distance of 3.
            const float room = (agent.params.radius + other.params.radius) * 3.0f;
            if (distance >= room || distance < 1e-4f)
                continue;
            // Away, and a little to the side, so that two agents meeting head-on swerve past.
            const Vec3 aside(away.z, 0.0f, -away.x);
            // The outward part has length maxSpeed * (1 - distance / room): 1.75 for a top speed
            // of 3.5 at half the room, fading to 0 at its edge. `aside` is `away` turned a quarter
            // and adds as much sideways. For two agents facing each other `away` is opposite, so
            // they swerve to opposite sides.
            desired += (away + aside) * (agent.params.maxSpeed * (room - distance) / (room * distance));
        }
        // Pushes from several neighbours add up, so the sum is cut back to the top speed with its
        // direction kept.
        const float desiredSpeed = glm::length(desired);
        if (desiredSpeed > agent.params.maxSpeed && desiredSpeed > 0.0f)
            desired *= agent.params.maxSpeed / desiredSpeed;
        const Vec3 change = desired - agent.velocity;
        // Limits the change of velocity, braking included: an acceleration of 8 over 1/60 s allows
        // about 0.13. A zero change takes the second branch below and is never divided by.
        const float maxChange = agent.params.maxAcceleration * seconds;
        const float changeLength = glm::length(change);
        agent.velocity += changeLength > maxChange ? change * (maxChange / changeLength) : change;
        // A top speed of 0 halts the agent at once instead of braking within the acceleration
        // limit.
        if (agent.params.maxSpeed <= 0.0f)
            agent.velocity = Vec3(0.0f);
    }

    std::vector<Triangle> triangles_;
    std::vector<Agent> agents_;
    Vec3 extents_{2.0f, 4.0f, 2.0f};
};

}  // namespace

// Building has no refusal of its own here, so `error` is left untouched; the input must already
// have been checked.
std::unique_ptr<NavBackend> MakeNavBackend(const std::vector<Vec3>& vertices,
                                           const std::vector<int>& triangles, const NavBakeSettings& settings,
                                           std::string* error) {
    return std::make_unique<DirectBackend>(vertices, triangles, settings);
}

bool NavBackendFollowsPaths() {
    return false;
}

}  // namespace engine
