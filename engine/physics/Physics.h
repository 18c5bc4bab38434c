#pragma once
// Physics: queries and settings of the current runtime's physics world.
//
// Casts and overlaps see the world as of the last physics step, plus colliders and bodies
// enabled since then (the world catches up on those before answering). Poses changed by code
// between steps are seen after the next step, or at once with autoSyncTransforms or after
// SyncTransforms(). Without a runtime, or before any collider exists, queries find nothing.

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Static front of the physics world (see PhysicsWorld for the service itself).
class Physics {
public:
    /// Layer left out of DefaultRaycastLayers.
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    /// Every layer but "Ignore Raycast" (2): the default mask of casts.
    static constexpr int DefaultRaycastLayers = ~(1 << IGNORE_RAYCAST_LAYER);
    /// Every layer: the default mask of overlaps.
    static constexpr int AllLayers = ~0;
    /// Length used for "no limit".
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    /// Whether queries report trigger colliders when they ask for USE_GLOBAL.
    static inline bool queriesHitTriggers = true;
    /// Whether casts hit the back faces of triangle meshes.
    static inline bool queriesHitBackfaces = false;
    /// Catch up on every transform before each query (costs a pass over all colliders per query).
    static inline bool autoSyncTransforms = false;

    /// World gravity, units per second squared; (0, -9.81, 0) by default.
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);

    /// Closest hit along a ray from `origin` along `direction` (any length), within `maxDistance`.
    /// Colliders that contain the origin are not hit (back faces of meshes neither, see above).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
    /// Whether the ray hits anything.
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = INFINITE_DISTANCE, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
    /// Every collider the ray hits (its first hit on each), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = INFINITE_DISTANCE,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
    /// Closest hit of a sphere of `radius` swept from `origin` along `direction` for at most
    /// `maxDistance`; `hit.distance` is how far the centre travelled. Colliders the sphere
    /// already overlaps at the origin are skipped, so a cast that starts inside something
    /// reports what lies beyond it.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
    /// Raycast from `start` to `end`.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);

    /// Every collider whose shape overlaps the sphere, in creation order (Collider::creationOrder).
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
    /// Every collider whose shape overlaps the oriented box, in creation order.
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f), int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);
    /// Whether anything overlaps the sphere.
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::USE_GLOBAL);

    /// Makes colliders on layers `a` and `b` pass through each other (or collide again).
    /// Also silences their trigger contacts. Kept per runtime.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Makes two colliders pass through each other (or collide again); forgotten when either
    /// is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// Brings every collider and body up to date with its transform now.
    static void SyncTransforms();
};

}  // namespace engine
