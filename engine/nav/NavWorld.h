#pragma once
// NavWorld: the navigation service. It holds the level's navigation mesh, answers point
// and path queries on it, and moves every enabled NavMeshAgent as one crowd.
//
// Agents move once per frame in the animation pass (after Update and routines, before
// LateUpdate), by the frame's scaled delta: game code steers in Update, sees the result
// in LateUpdate, and a time scale of 0 freezes every agent. Moving in the fixed step
// would tie walking to the physics rate and make agents stutter at high frame rates.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"

namespace engine {

class NavMeshAgent;

/// The navigation service of one runtime. Created on first ask (see Instance()); owned by
/// the runtime. Holds at most one navigation mesh at a time.
class NavWorld final : public Subsystem {
public:
    NavWorld();
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// The running runtime's navigation service, made on first ask; null without a runtime.
    static NavWorld* Instance();

    /// Agents move before animators sample the frame.
    int Order() const override { return -10; }
    /// Follows targets, searches paths that are due and moves the crowd by `deltaTime`
    /// scaled seconds; does nothing while game time stands still.
    void OnAnimate(float deltaTime) override;

    /// Makes `data` (as NavMeshBuilder builds it) the level's mesh, replacing any other, and
    /// places every enabled agent on it. `owner` identifies who may clear it later. Fails,
    /// keeping the previous mesh, when the data is not a navigation mesh.
    Status LoadNavMesh(const std::vector<std::uint8_t>& data, const void* owner = nullptr);
    /// Removes the mesh if `owner` installed it (null: whoever did); agents stand still
    /// until a mesh is loaded again.
    void ClearNavMesh(const void* owner = nullptr);
    /// True while a mesh is loaded.
    bool HasNavMesh() const;

    /// The point on the mesh nearest `point` within a box `maxDistance` metres in every
    /// direction; false (and `hit` untouched) when there is none.
    bool SamplePosition(const Vector3& point, float maxDistance, Vector3& hit) const;
    /// Corner points of the shortest walk from `from` to `to`, both first moved onto the
    /// mesh, ends included. When `to` cannot be reached the walk ends at the reachable point
    /// nearest it and the result is false; without a mesh, or with an end far from it,
    /// `corners` is empty.
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;

    /// Enabled agents, on the mesh or waiting for one.
    std::size_t AgentCount() const;

private:
    friend class NavMeshAgent;
    struct Impl;

    // Agents call these from their own lifecycle and interface.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool ProjectDestination(const Vector3& point) const;
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    bool AgentHasPath(const NavMeshAgent& agent) const;
    bool AgentPathPending(const NavMeshAgent& agent) const;
    void ResetAgentPath(NavMeshAgent& agent);

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
