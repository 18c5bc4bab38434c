/*
 * Holds one Detour mesh with its query and crowd, and moves the registered agents over it every
 * frame. LoadNavMesh validates and installs the bytes, then RebuildCrowd puts the agents into a
 * new crowd. OnAnimate first prepares each agent (follow target, placement, path search,
 * parameters), then steps the crowd once, then copies the results back. An agent's `world` says it
 * is registered and its `crowdIndex` says it is in the crowd; a registered agent can be outside
 * the crowd, with index -1. Indices belong to one crowd, so code that frees or replaces the crowd
 * must reset them.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {

// How far from the mesh a point may lie and still count as on it (half box, metres):
// spawn points and a player standing on a prop are a little off the floor.
constexpr float QUERY_HALF_EXTENTS[3] = {5.0f, 5.0f, 5.0f};
// Limits how many nodes one path search may open; a search that runs out ends with a partial path.
constexpr int QUERY_MAX_NODES = 2048;
// Sizes both the polygon route and the corner list in CalculatePath, which live on the stack.
constexpr int MAX_PATH_POLYS = 256;
constexpr int INITIAL_CROWD_CAPACITY = 128;
// Largest agent radius the crowd's neighbour grid is tuned for; bigger agents still work.
constexpr float CROWD_AGENT_RADIUS = 2.0f;
// A destination that moved less than this (squared metres) is the same destination.
constexpr float SAME_POINT_SQ = 1e-4f;
// The transform moved by less than this (squared metres) since the agent placed it: not a teleport.
constexpr float TELEPORT_SQ = 1e-6f;
// Below this horizontal speed the walking direction is noise, so the object keeps facing.
constexpr float MIN_TURN_SPEED = 0.05f;

constexpr unsigned char MOVING_FLAGS = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// A halted agent needs no avoidance: it wants no velocity to choose among.
constexpr unsigned char HALTED_FLAGS = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

Vector3 ToVector(const float* v) {
    return Vector3(v[0], v[1], v[2]);
}

float DistanceSq(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Rounds up to a multiple of four, as Detour does for each section of a tile: 13 becomes 16 and 16
// stays 16.
int Align4(int size) {
    return (size + 3) & ~3;
}

// The size single-tile data must have for the counts in its header; Detour trusts those
// counts, so data from disk is checked before it reaches the mesh.
bool TileSizeMatches(const std::vector<std::uint8_t>& data) {
    // The header copy below reads this many bytes, so shorter data has to be turned away first.
    if (data.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {header.vertCount,       header.polyCount,       header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount};
    // Besides rejecting negative counts, the limit of 16,777,216 keeps the int products below from
    // overflowing: that many 12-byte vertices take 201,326,592 bytes.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // The first term is widened so the whole sum is done in 64 bits. Every section is rounded on
    // its own, matching how Detour steps from one array to the next inside the tile.
    const long long expected = static_cast<long long>(Align4(static_cast<int>(sizeof(dtMeshHeader)))) +
                               Align4(static_cast<int>(sizeof(float)) * 3 * header.vertCount) +
                               Align4(static_cast<int>(sizeof(dtPoly)) * header.polyCount) +
                               Align4(static_cast<int>(sizeof(dtLink)) * header.maxLinkCount) +
                               Align4(static_cast<int>(sizeof(dtPolyDetail)) * header.detailMeshCount) +
                               Align4(static_cast<int>(sizeof(float)) * 3 * header.detailVertCount) +
                               Align4(4 * header.detailTriCount) +
                               Align4(static_cast<int>(sizeof(dtBVNode)) * header.bvNodeCount) +
                               Align4(static_cast<int>(sizeof(dtOffMeshConnection)) * header.offMeshConCount);
    return expected == static_cast<long long>(data.size()) && header.polyCount > 0;
}

// Turns `current` toward `desired` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& current, const Quaternion& desired, float maxDegrees) {
    const float angle = Math::Angle(current, desired);
    // Within reach, the exact target is returned, which also avoids dividing by a zero angle.
    // Otherwise the step is a fraction of the way: 6 degrees allowed out of 90 gives about 0.067.
    if (angle <= maxDegrees || angle <= 0.0f) return desired;
    return Math::Slerp(current, desired, maxDegrees / angle);
}

}  // namespace

// Owns the Detour objects and does the per-agent work for NavWorld. `mesh` and `query` are set and
// cleared together, while `crowd` can be null beside a valid mesh when its creation failed, so
// crowd work tests `crowd` itself.
struct NavWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    // Only compared with the pointer given to ClearNavMesh; it is not dereferenced.
    const void* owner = nullptr;
    // Only grows, and is kept across mesh loads, so a later crowd starts at the size already
    // reached.
    int capacity = INITIAL_CROWD_CAPACITY;
    // Serves the queries made here. The crowd has filters of its own, and agents use its number 0,
    // so a change to flags or costs has to be made in both places or projection and walking would
    // disagree.
    dtQueryFilter filter;
    // Not owned. Register adds an agent and Unregister removes it, whether or not it is in the
    // crowd.
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshAgent*> pass;  // the agents of one move; kept to avoid reallocating

    ~Impl() { FreeMesh(); }

    // The crowd and the query both refer to the mesh, so the mesh goes last. Detour's free
    // functions accept null, which makes this usable on a partly filled or empty state. Agents'
    // indices are not touched here; the callers reset them.
    void FreeMesh() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
        owner = nullptr;
    }

    // Projects a point onto the mesh within a box around it. On failure `nearest` is left alone.
    bool Nearest(const Vector3& point, const float* halfExtents, dtPolyRef& ref, Vector3& nearest) const {
        ref = 0;
        if (!query) return false;
        float out[3];
        // Detour reports success even when the box holds no polygon, so the reference must be
        // tested too. Passing &point.x relies on Vector3 being three consecutive floats.
        if (dtStatusFailed(query->findNearestPoly(&point.x, halfExtents, &filter, &ref, out)) || !ref)
            return false;
        nearest = ToVector(out);
        return true;
    }

    dtCrowdAgentParams ParamsFor(NavMeshAgent& agent, bool halt) const {
        dtCrowdAgentParams params{};
        params.radius = std::max(agent.radius, 0.0f);
        // Negative inputs are clamped throughout, and the height is kept above zero.
        params.height = std::max(agent.height, 0.01f);
        params.maxAcceleration = std::max(agent.acceleration, 0.0f);
        params.maxSpeed = halt ? 0.0f : std::max(agent.speed, 0.0f);
        // Both ranges grow with the agent but have a floor: radius 0.5 gives 6 and 15 metres,
        // while radius 0.05 would give 0.6 here and is raised to 1.
        params.collisionQueryRange = std::max(params.radius * 12.0f, 1.0f);
        params.pathOptimizationRange = std::max(params.radius * 30.0f, 1.0f);
        params.separationWeight = 2.0f;
        params.updateFlags = halt ? HALTED_FLAGS : MOVING_FLAGS;
        // Selects the avoidance settings that RebuildCrowd adjusts in slot 0.
        params.obstacleAvoidanceType = 0;
        params.queryFilterType = 0;
        params.userData = &agent;
        return params;
    }

    // Records the agent's raw fields, not the clamped ones. A speed of -1 is applied as 0;
    // remembering 0 would make PushParams see a difference, and update the crowd, every frame.
    void NoteApplied(NavMeshAgent& agent, bool halt) {
        agent.appliedSpeed = agent.speed;
        agent.appliedAcceleration = agent.acceleration;
        agent.appliedRadius = agent.radius;
        agent.appliedHeight = agent.height;
        agent.appliedHalt = halt;
    }

    // The remembered position is how OnAnimate tells the crowd's own moves from moves by other
    // code. A crowd move written to the transform any other way would look like a teleport.
    void PutTransform(NavMeshAgent& agent, const Vector3& position) {
        agent.transform().SetPosition(position);
        agent.placedPosition = position;
    }

    // Joins the crowd at the mesh point nearest the agent's object.
    bool Place(NavMeshAgent& agent) {
        if (!crowd) return false;
        dtPolyRef ref;
        Vector3 nearest;
        if (!Nearest(agent.transform().position(), QUERY_HALF_EXTENTS, ref, nearest)) {
            // OnAnimate tries again every frame, so the flag limits this to one warning until the
            // agent is placed or registered anew.
            if (!agent.offMeshWarned) {
                Log::Warning("NavMeshAgent '" + agent.gameObject().GetName() +
                             "' is too far from the navigation mesh to be placed");
                agent.offMeshWarned = true;
            }
            return false;
        }
        const bool halt = agent.isStopped;
        const dtCrowdAgentParams params = ParamsFor(agent, halt);
        // Returns a negative index when the crowd has no free slot.
        int index = crowd->addAgent(&nearest.x, &params);
        if (index < 0) {
            // Full: a crowd twice the size takes everyone, this agent included.
            capacity *= 2;
            // Rebuilding calls Place for every listed agent. With 128 slots taken, the 129th agent
            // doubles the capacity to 256 and all 129 are placed again.
            RebuildCrowd();
            // This agent was handled by that nested call, so only its outcome is read. It depends
            // on Register having listed the agent before placing it.
            return agent.crowdIndex >= 0;
        }
        agent.crowdIndex = index;
        agent.offMeshWarned = false;
        agent.requested = false;
        agent.closeEnough = false;
        // A new crowd entry has no target, so an agent that already had a destination must ask for
        // its path again without waiting for the repath timer.
        agent.searchNow = agent.hasDestination();
        agent.walkVelocity = Vector3(0.0f);
        NoteApplied(agent, halt);
        // The object snaps to the mesh point, so crowd and transform start from the same position.
        PutTransform(agent, nearest);
        return true;
    }

    // Takes the agent out of the crowd but not out of `agents`. Its destination is untouched, so a
    // following Place resumes the walk.
    void Leave(NavMeshAgent& agent) {
        if (crowd && agent.crowdIndex >= 0) crowd->removeAgent(agent.crowdIndex);
        agent.crowdIndex = -1;
        agent.requested = false;
        agent.closeEnough = false;
        agent.walkVelocity = Vector3(0.0f);
    }

    void RebuildCrowd() {
        // These indices point into the crowd about to be freed, and must be cleared even when no
        // new crowd follows.
        for (NavMeshAgent* agent : agents) {
            agent->crowdIndex = -1;
            agent->requested = false;
        }
        dtFreeCrowd(crowd);
        crowd = nullptr;
        if (!mesh) return;
        while (capacity < static_cast<int>(agents.size())) capacity *= 2;
        crowd = dtAllocCrowd();
        // If this fails, agents stay registered with index -1 and OnAnimate moves nobody until a
        // later load succeeds.
        if (!crowd || !crowd->init(capacity, CROWD_AGENT_RADIUS, mesh)) {
            Log::Error("navigation crowd could not be made");
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return;
        }
        dtObstacleAvoidanceParams avoidance;
        // Starts from the crowd's defaults, so the fields not set below keep Detour's values.
        std::memcpy(&avoidance, crowd->getObstacleAvoidanceParams(0), sizeof avoidance);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        // The capacity now covers the whole list, so Place finds a free slot each time and does
        // not call back into this method.
        for (NavMeshAgent* agent : agents) Place(*agent);
    }

    void Request(NavMeshAgent& agent, const Vector3& destination) {
        agent.requested = true;
        // Stores the point as asked for, not its projection, because Search compares it with the
        // agent's raw destination. It is recorded even when the projection fails; the reset target
        // then counts as lost, and the next due search tries again.
        agent.requestedTarget = destination;
        dtPolyRef ref;
        Vector3 nearest;
        if (Nearest(destination, QUERY_HALF_EXTENTS, ref, nearest))
            crowd->requestMoveTarget(agent.crowdIndex, ref, &nearest.x);
        else
            crowd->resetMoveTarget(agent.crowdIndex);
    }

    // Searches a path when one is due: first for a new walk, then every repath interval.
    void Search(NavMeshAgent& agent, float deltaTime) {
        // Runs down on every call, with or without a destination, so it may be well below zero
        // when a walk begins.
        agent.repathTimer -= deltaTime;
        if (!agent.hasDestination() || !(agent.searchNow || agent.repathTimer <= 0.0f)) return;
        // An interval of 0.5 at 0.02 seconds a frame searches about every 25 frames; zero or less
        // searches every frame. It is set before the event, so a listener that changes the timer
        // has the last word.
        agent.repathTimer = std::max(agent.repathInterval, 0.0f);
        agent.onPathSearch.Invoke();
        // A listener may have disabled the agent or moved it off the mesh.
        if (agent.world == nullptr || agent.crowdIndex < 0) return;
        agent.searchNow = false;
        // Read after the event, so a destination set by a listener is used at once. The crowd
        // entry is fetched afterwards too, since a listener may have caused the crowd to be
        // rebuilt.
        const Vector3 destination = agent.destination();
        const dtCrowdAgent* state = crowd->getAgent(agent.crowdIndex);
        const bool lost = state->targetState == DT_CROWDAGENT_TARGET_NONE ||
                          state->targetState == DT_CROWDAGENT_TARGET_FAILED;
        // An unchanged target keeps its current corridor. The threshold equals 1 cm: a shift of
        // 0.5 cm (0.000025) is ignored, one of 2 cm (0.0004) asks for a new path.
        if (!agent.requested || lost || DistanceSq(destination, agent.requestedTarget) > SAME_POINT_SQ)
            Request(agent, destination);
    }

    void PushParams(NavMeshAgent& agent) {
        // `closeEnough` was set by ReadBack after the previous step, so stopping at the stopping
        // distance takes effect one frame later.
        const bool halt = agent.isStopped || agent.closeEnough;
        if (agent.appliedSpeed != agent.speed || agent.appliedAcceleration != agent.acceleration ||
            agent.appliedRadius != agent.radius || agent.appliedHeight != agent.height ||
            agent.appliedHalt != halt) {
            const dtCrowdAgentParams params = ParamsFor(agent, halt);
            crowd->updateAgentParameters(agent.crowdIndex, &params);
            NoteApplied(agent, halt);
        }
        if (halt) {
            // Halting is immediate, not a slow-down over the acceleration.
            dtCrowdAgent* state = crowd->getEditableAgent(agent.crowdIndex);
            // Repeated each halted frame. Left alone, the crowd would change the actual velocity
            // no faster than the agent's acceleration allows, and the agent would slide on.
            std::memset(state->vel, 0, sizeof state->vel);
            std::memset(state->nvel, 0, sizeof state->nvel);
            std::memset(state->dvel, 0, sizeof state->dvel);
        }
    }

    // Counts a target that is still queued for a path, but not one whose request has not been
    // taken up, has failed or was cleared.
    static bool Walking(const dtCrowdAgent& state) {
        return state.targetState == DT_CROWDAGENT_TARGET_VALID ||
               state.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               state.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    // Estimates the distance left along the path. The crowd knows only the next few corners, so
    // anything beyond them is added as a straight line to the target and may come out short. Legs
    // of 3 and 4 metres with the target 5 metres past the last corner give 12.
    static float PathLeft(const dtCrowdAgent& state) {
        Vector3 previous = ToVector(state.npos);
        float length = 0.0f;
        for (int i = 0; i < state.ncorners; ++i) {
            const Vector3 corner = ToVector(&state.cornerVerts[i * 3]);
            length += glm::length(corner - previous);
            previous = corner;
        }
        // Testing for zero corners first keeps the flag index from becoming -1; the result is then
        // the straight distance from the agent.
        if (state.ncorners == 0 || !(state.cornerFlags[state.ncorners - 1] & DT_STRAIGHTPATH_END))
            length += glm::length(ToVector(state.corridor.getTarget()) - previous);
        return length;
    }

    // Copies the crowd's result into the agent and its object.
    void ReadBack(NavMeshAgent& agent, float deltaTime) {
        const dtCrowdAgent* state = crowd->getAgent(agent.crowdIndex);
        if (!state->active) return;
        const Vector3 position = ToVector(state->npos);
        // An agent that stood still does not get its transform written again.
        if (DistanceSq(position, agent.placedPosition) > 0.0f) PutTransform(agent, position);
        agent.walkVelocity = ToVector(state->vel);
        const bool walking = agent.requested && Walking(*state);
        agent.remaining = walking ? PathLeft(*state) : 0.0f;
        // Idle agents have a remaining distance of 0, so `walking` is needed to keep them from
        // counting as arrived. A halted agent keeps its target, so this is worked out again each
        // frame and it sets off once the target moves away.
        agent.closeEnough =
            walking && agent.stoppingDistance > 0.0f && agent.remaining <= agent.stoppingDistance;

        if (!agent.updateRotation) return;
        // Height is dropped so that walking up a slope does not tilt the object.
        const Vector3 flat(agent.walkVelocity.x, 0.0f, agent.walkVelocity.z);
        if (glm::length(flat) < MIN_TURN_SPEED) return;
        Transform& t = agent.transform();
        const Quaternion desired = Math::LookRotation(glm::normalize(flat));
        // The turn is limited per frame: 120 degrees a second over 0.05 seconds allows 6 degrees.
        t.SetRotation(RotateTowards(t.rotation(), desired, std::max(agent.angularSpeed, 0.0f) * deltaTime));
    }
};

NavWorld::NavWorld() : impl(std::make_unique<Impl>()) {}

// Agents may outlive the service, so they are detached before Impl frees the crowd; their `world`
// pointer would dangle otherwise.
NavWorld::~NavWorld() {
    for (NavMeshAgent* agent : impl->agents) {
        agent->world = nullptr;
        agent->crowdIndex = -1;
    }
}

// Creates the service on first use, and returns null only when there is no runtime.
NavWorld* NavWorld::Instance() {
    Runtime* runtime = Runtime::Find();
    return runtime ? &runtime->GetOrAddSubsystem<NavWorld>() : nullptr;
}

// The new mesh and query are completed in local variables first, so every error return leaves the
// current mesh and its agents as they were.
Status NavWorld::LoadNavMesh(const std::vector<std::uint8_t>& data, const void* owner) {
    if (!TileSizeMatches(data)) return Error{"navigation mesh data is malformed"};
    // Must come from dtAlloc: after a successful init the mesh owns the bytes and releases them
    // with Detour's own free function.
    auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!bytes || !mesh || !query) {
        dtFree(bytes);
        dtFreeNavMesh(mesh);
        dtFreeNavMeshQuery(query);
        return Error{"out of memory for the navigation mesh"};
    }
    std::memcpy(bytes, data.data(), data.size());
    if (dtStatusFailed(mesh->init(bytes, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        // The tile was not taken, so the mesh does not own the bytes.
        dtFree(bytes);
        dtFreeNavMesh(mesh);
        dtFreeNavMeshQuery(query);
        return Error{"navigation mesh data was refused"};
    }
    if (dtStatusFailed(query->init(mesh, QUERY_MAX_NODES))) {
        // The mesh owns the bytes from here on, so freeing it frees them too; a separate dtFree
        // would release them twice.
        dtFreeNavMesh(mesh);
        dtFreeNavMeshQuery(query);
        return Error{"navigation mesh query could not be made"};
    }
    for (NavMeshAgent* agent : impl->agents) agent->crowdIndex = -1;
    impl->FreeMesh();
    impl->mesh = mesh;
    impl->query = query;
    impl->owner = owner;
    // Registered agents join the new crowd now, each snapped to the nearest point of the new mesh.
    impl->RebuildCrowd();
    return {};
}

void NavWorld::ClearNavMesh(const void* owner) {
    // A null owner clears whatever is loaded. If surface A loaded first and B replaced it,
    // disabling A leaves B's mesh in place.
    if (!impl->mesh || (owner && owner != impl->owner)) return;
    for (NavMeshAgent* agent : impl->agents) {
        agent->crowdIndex = -1;
        agent->requested = false;
        agent->closeEnough = false;
        agent->walkVelocity = Vector3(0.0f);
    }
    impl->FreeMesh();
}

bool NavWorld::HasNavMesh() const {
    return impl->mesh != nullptr;
}

bool NavWorld::SamplePosition(const Vector3& point, float maxDistance, Vector3& hit) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vector3 nearest;
    if (!impl->Nearest(point, extents, ref, nearest)) return false;
    // The search covers a cube, whose corners lie farther off than `maxDistance`. With a limit of
    // 1, a point at offset (0.8, 0, 0.8) is inside the cube, but its squared distance of 1.28 is
    // refused.
    if (DistanceSq(nearest, point) > maxDistance * maxDistance) return false;
    hit = nearest;
    return true;
}

// Returns true only for a route that reaches `to`. When only part of the way can be found it
// returns false but still fills `corners`, so callers can tell it from a total failure by the list
// not being empty.
bool NavWorld::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
    corners.clear();
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!impl->Nearest(from, QUERY_HALF_EXTENTS, startRef, start) ||
        !impl->Nearest(to, QUERY_HALF_EXTENTS, endRef, end))
        return false;
    dtPolyRef path[MAX_PATH_POLYS];
    int count = 0;
    const dtStatus status = impl->query->findPath(startRef, endRef, &start.x, &end.x, &impl->filter, path,
                                                  &count, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || count == 0) return false;
    const bool complete = path[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The route stops short, so the end is moved onto its last polygon; the corner search needs an
    // end point that lies in the corridor.
    if (path[count - 1] != endRef) {
        float clamped[3];
        if (dtStatusFailed(impl->query->closestPointOnPoly(path[count - 1], &end.x, clamped, nullptr)))
            return false;
        end = ToVector(clamped);
    }
    float points[MAX_PATH_POLYS * 3];
    int pointCount = 0;
    if (dtStatusFailed(impl->query->findStraightPath(&start.x, &end.x, path, count, points, nullptr, nullptr,
                                                     &pointCount, MAX_PATH_POLYS)))
        return false;
    corners.reserve(static_cast<std::size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) corners.push_back(ToVector(&points[i * 3]));
    return complete;
}

std::size_t NavWorld::AgentCount() const {
    return impl->agents.size();
}

void NavWorld::OnAnimate(float deltaTime) {
    // Game time stands still: nothing walks, turns or searches.
    if (!(deltaTime > 0.0f)) return;
    Impl& w = *impl;
    // Listeners may enable or disable agents during the pass; walk a copy of the list.
    w.pass = w.agents;
    for (NavMeshAgent* agent : w.pass) {
        // An agent unregistered by an earlier listener in this pass is still in the copy.
        if (agent->world != this) continue;
        // The last known position stays as the target when the followed object is gone, so the
        // agent finishes its walk there.
        if (agent->following) {
            if (const Transform* t = agent->follow.Get())
                agent->target = t->position();
            else
                agent->following = false;
        }
        if (!w.crowd) continue;
        // Covers agents that were too far from the mesh earlier; they join as soon as they come
        // within reach.
        if (agent->crowdIndex < 0 && !w.Place(*agent)) continue;
        const Vector3 position = agent->transform().position();
        if (DistanceSq(position, agent->placedPosition) > TELEPORT_SQ) {
            // Moved by code: start over from where it was put.
            w.Leave(*agent);
            if (!w.Place(*agent)) continue;
        }
        w.Search(*agent, deltaTime);
        // Search runs listeners, so membership is checked again before the index is used.
        if (agent->world == this && agent->crowdIndex >= 0) w.PushParams(*agent);
    }
    // Tested again because a listener may have cleared the mesh during the pass.
    if (!w.crowd) return;
    // Runs after all agents are prepared, so they avoid one another using the same frame's
    // parameters.
    w.crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : w.agents)
        if (agent->crowdIndex >= 0) w.ReadBack(*agent, deltaTime);
}

void NavWorld::Register(NavMeshAgent& agent) {
    // Registering twice has no effect; moving to another world requires Unregister first.
    if (agent.world == this) return;
    assert(agent.world == nullptr);
    agent.world = this;
    agent.crowdIndex = -1;
    agent.offMeshWarned = false;
    agent.repathTimer = 0.0f;
    impl->agents.push_back(&agent);
    // May fail when there is no mesh or none nearby. The agent stays registered, and OnAnimate
    // keeps trying.
    impl->Place(agent);
}

void NavWorld::Unregister(NavMeshAgent& agent) {
    if (agent.world != this) return;
    impl->Leave(agent);
    auto& list = impl->agents;
    list.erase(std::remove(list.begin(), list.end(), &agent), list.end());
    agent.world = nullptr;
}

// Uses the same box as Request, so a point accepted here can also be given to the crowd while the
// mesh stays the same.
bool NavWorld::ProjectDestination(const Vector3& point) const {
    dtPolyRef ref;
    Vector3 nearest;
    return impl->Nearest(point, QUERY_HALF_EXTENTS, ref, nearest);
}

bool NavWorld::Warp(NavMeshAgent& agent, const Vector3& position) {
    if (agent.world != this || !impl->crowd) return false;
    dtPolyRef ref;
    Vector3 nearest;
    // Checked before anything changes, so a failed warp leaves the agent where it was, still
    // walking.
    if (!impl->Nearest(position, QUERY_HALF_EXTENTS, ref, nearest)) return false;
    impl->Leave(agent);
    // Place starts from the object's position, so the transform has to be moved first. The
    // destination is kept, and the walk goes on from the new spot.
    impl->PutTransform(agent, nearest);
    return impl->Place(agent);
}

bool NavWorld::AgentHasPath(const NavMeshAgent& agent) const {
    if (!impl->crowd || agent.crowdIndex < 0 || !agent.requested) return false;
    return Impl::Walking(*impl->crowd->getAgent(agent.crowdIndex));
}

// Overlaps with AgentHasPath: a request not yet taken up is pending only, one waiting for its path
// is both, and a finished path is no longer pending.
bool NavWorld::AgentPathPending(const NavMeshAgent& agent) const {
    if (!impl->crowd || agent.crowdIndex < 0 || !agent.requested) return false;
    const unsigned char state = impl->crowd->getAgent(agent.crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Clears the crowd's target only. If the agent still has a destination, the next due search
// requests it again.
void NavWorld::ResetAgentPath(NavMeshAgent& agent) {
    if (impl->crowd && agent.crowdIndex >= 0) impl->crowd->resetMoveTarget(agent.crowdIndex);
    agent.requested = false;
    agent.closeEnough = false;
}

}  // namespace engine
