#pragma once
// NavMeshAgent: walks its object over the navigation mesh toward a destination or a
// followed transform, steering around walls and other agents.
//
// The agent owns its object's position while enabled: once per frame (see NavWorld) it
// writes the walked position into the transform, and turns the object toward where it
// walks when `updateRotation` is set. Moving the transform from code teleports the agent.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class NavWorld;

/// A path-finding walker on the level's navigation mesh. Joins the crowd when enabled,
/// leaves it when disabled or removed; placed off the mesh, it snaps to the nearest floor.
class NavMeshAgent : public Component {
public:
    /// Top walking speed, metres per second.
    float speed = 3.5f;
    /// How fast the walking velocity may change, metres per second squared.
    float acceleration = 8.0f;
    /// How fast the object turns toward its walking direction, degrees per second.
    float angularSpeed = 120.0f;
    /// The agent halts once the path left to walk is this short, metres.
    float stoppingDistance = 0.0f;
    /// Footprint radius kept clear of walls and other agents, metres.
    float radius = 0.5f;
    /// Body height, metres.
    float height = 2.0f;
    /// True halts the agent where it stands; it keeps its destination and path searches.
    bool isStopped = false;
    /// True turns the object toward its walking direction.
    bool updateRotation = true;
    /// Seconds between two path searches while the agent has a destination.
    float repathInterval = 0.5f;

    /// Raised just before the agent searches a new path (the first search for a new
    /// destination, then every `repathInterval` seconds); a listener may set the destination
    /// and the search uses it.
    Event<> onPathSearch;

    /// Sets the point to walk to. The first destination is searched in this frame's move,
    /// later changes at the next periodic search. While a follow target is set it wins.
    /// True when the point lies within reach of the navigation mesh.
    bool SetDestination(const Vector3& point);
    /// Where the agent is going: the follow target's position while there is one, else the
    /// last point given to SetDestination (zero before any).
    Vector3 destination() const;
    /// True once a destination was set or a follow target is being tracked.
    bool hasDestination() const;
    /// Forgets the destination and the path, and stops following; the agent slows to a stop.
    void ResetPath();

    /// Makes the destination track `target`'s position every frame; null stops following
    /// (the destination stays where the target last was). Held as a Ref: a removed target
    /// counts as null.
    void SetFollowTarget(Transform* target);
    /// The tracked transform, or null.
    Transform* followTarget() const { return follow.Get(); }

    /// Moves the agent and its object to the mesh point nearest `position` at once. False
    /// (and nothing moves) when there is no mesh near it or the agent is not enabled.
    bool Warp(const Vector3& position);

    /// Current walking velocity, metres per second (zero off the mesh and while halted).
    Vector3 velocity() const;
    /// Length of the path left to walk, metres: 0 without a destination, infinity while
    /// no path leads there yet.
    float remainingDistance() const;
    /// True while the agent holds a path toward its destination (complete or partial).
    bool hasPath() const;
    /// True while a path search asked for has not produced a path yet.
    bool pathPending() const;
    /// True while the agent stands on the navigation mesh as a member of the crowd.
    bool isOnNavMesh() const { return crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    Vector3 target{0.0f};
    Ref<Transform> follow;
    bool following = false;
    bool destinationSet = false;

    // Crowd bookkeeping, owned by NavWorld.
    NavWorld* world = nullptr;  // set while registered; the world outlives every agent
    int crowdIndex = -1;
    bool searchNow = false;  // a search is due in the next move
    bool requested = false;  // the crowd holds a move request for `requestedTarget`
    bool offMeshWarned = false;
    bool closeEnough = false;  // within stoppingDistance after the last move
    float repathTimer = 0.0f;
    float remaining = 0.0f;
    Vector3 requestedTarget{0.0f};
    Vector3 placedPosition{0.0f};  // where the agent last put its transform
    Vector3 walkVelocity{0.0f};
    // Last parameters given to the crowd, to push changes only.
    float appliedSpeed = -1.0f, appliedAcceleration = -1.0f, appliedRadius = -1.0f, appliedHeight = -1.0f;
    bool appliedHalt = false;
};

}  // namespace engine
