/*
 * Keeps an agent's destination and follow state, and leaves path searches and walking to NavWorld.
 * Setters store the goal and mark a search as due in `searchNow`. Enabling registers the agent
 * with the world and disabling removes it. Calls that need the world check the pointer first, so
 * they also work on an unregistered agent.
 */
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/nav/NavWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

bool NavMeshAgent::SetDestination(const Vector3& point) {
    target = point;
    destinationSet = true;
    // Only a fresh walk is searched at once; a moving destination waits for the periodic
    // search, so a target that changes every frame costs one search per interval.
    if (!requested) searchNow = true;
    // The point is stored even when this returns false, for example while the agent is not
    // registered.
    return world && world->ProjectDestination(point);
}

Vector3 NavMeshAgent::destination() const {
    // `following` stays true after the followed transform is removed; the empty Ref then falls
    // through to `target`.
    if (following) {
        if (const Transform* t = follow.Get()) return t->position();
    }
    return target;
}

bool NavMeshAgent::hasDestination() const {
    return destinationSet || (following && follow);
}

void NavMeshAgent::ResetPath() {
    following = false;
    follow = nullptr;
    destinationSet = false;
    searchNow = false;
    if (world) world->ResetAgentPath(*this);
}

void NavMeshAgent::SetFollowTarget(Transform* followed) {
    if (following) {
        // Keep the last tracked point as the destination once following stops.
        if (const Transform* t = follow.Get()) target = t->position();
    }
    follow = followed;
    following = followed != nullptr;
    if (following) {
        // Seeds the fallback point, so losing the followed transform still leaves a destination.
        target = followed->position();
        destinationSet = true;
        if (!requested) searchNow = true;
    }
}

bool NavMeshAgent::Warp(const Vector3& position) {
    return world && world->Warp(*this, position);
}

Vector3 NavMeshAgent::velocity() const {
    return crowdIndex >= 0 ? walkVelocity : Vector3(0.0f);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination()) return 0.0f;
    // Infinity keeps an arrival test such as "remaining < 1" from passing before a path exists.
    if (!hasPath()) return std::numeric_limits<float>::infinity();
    return remaining;
}

bool NavMeshAgent::hasPath() const {
    return world && world->AgentHasPath(*this);
}

bool NavMeshAgent::pathPending() const {
    if (!world || !hasDestination()) return false;
    // A search that is marked but not yet handed to the crowd counts too, so a first
    // SetDestination reads as pending at once.
    return searchNow || world->AgentPathPending(*this);
}

void NavMeshAgent::OnEnable() {
    if (NavWorld* nav = NavWorld::Instance()) nav->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (world) world->Unregister(*this);
}

}  // namespace engine

// Exposes the tuning values and ResetPath by name; the destination, follow target and crowd state
// are left out.
HORDA_REFLECT_COMPONENT(engine::NavMeshAgent, "NavMeshAgent", engine::Component) {
    type.Field("speed", &engine::NavMeshAgent::speed);
    type.Field("acceleration", &engine::NavMeshAgent::acceleration);
    type.Field("angularSpeed", &engine::NavMeshAgent::angularSpeed);
    type.Field("stoppingDistance", &engine::NavMeshAgent::stoppingDistance);
    type.Field("radius", &engine::NavMeshAgent::radius);
    type.Field("height", &engine::NavMeshAgent::height);
    type.Field("isStopped", &engine::NavMeshAgent::isStopped);
    type.Field("updateRotation", &engine::NavMeshAgent::updateRotation);
    type.Field("repathInterval", &engine::NavMeshAgent::repathInterval);
    type.Method("ResetPath", &engine::NavMeshAgent::ResetPath);
}
