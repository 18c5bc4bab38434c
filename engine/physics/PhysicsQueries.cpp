// Queries: rays, sphere sweeps and exact overlaps against the simulation.

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// Coarse filter ahead of the exact tests. A lone collider is judged fully here, but a compound
// body passes as a whole because its children may differ in layer or trigger state. The result
// callbacks therefore have to call Accepts again on the collider they resolve.
bool MayAccept(const PhysicsScene& scene, const btBroadphaseProxy* proxy, int mask, bool triggers) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == TAG_COLLIDER)
        return scene.Accepts(*static_cast<const ColliderRecord*>(o->getUserPointer()), mask, triggers);
    return o->getUserIndex() == TAG_BODY;  // children are checked one by one
}

// Child index of a compound hit, as Bullet reports it; -1 otherwise.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    // Bullet marks a compound child with shape part -1 and puts the child index in the triangle
    // field. For other shape parts that field is a real triangle number and must not be used as a
    // child index.
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Exact ray tests against primitives in their local frame; `d` is unit length. A ray that
// starts inside (or on) the shape does not hit it.
struct LocalHit {
    float t = 0.0f;
    btVector3 normal{0, 0, 0};
};

// Slab test: the ray is inside the box while it is between all three pairs of faces, so the hit is
// the latest entry, provided it comes before the earliest exit. For half size 1, origin (-3, 0.5,
// 0) and direction (1, 0, 0), x gives 2 to 4, y and z are parallel and inside, and the hit is at 2
// with normal (-1, 0, 0).
bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, float reach, LocalHit& out) {
    if (std::abs(o.x()) <= half.x() && std::abs(o.y()) <= half.y() && std::abs(o.z()) <= half.z())
        return false;
    float enter = -1e30f, leave = 1e30f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: dividing would blow up, and the ray either stays between them
        // for its whole length or never gets there.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i];
        float t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            // The axis entered last is the face that is hit, which decides the normal.
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    // A negative entry means the box lies behind the origin, since starting inside was ruled out
    // above.
    if (axis < 0 || enter > leave || enter < 0.0f || enter > reach) return false;
    out.t = enter;
    out.normal = btVector3(0, 0, 0);
    out.normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Solves t*t + 2*b*t + c = 0, which has no leading factor because d is unit length. With radius 1,
// origin (-3, 0, 0) and direction (1, 0, 0), c is 8, b is -3 and disc is 1, so t is 3 - 1 = 2.
bool RaySphere(float radius, const btVector3& o, const btVector3& d, float reach, LocalHit& out) {
    const float c = o.length2() - radius * radius;
    const float b = o.dot(d);
    // c is zero or less when the origin is on or inside the sphere; b is positive when the ray
    // moves away from the centre.
    if (c <= 0.0f || b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > reach) return false;
    out.t = t;
    out.normal = (o + d * t) / radius;
    return true;
}

// halfHeight reaches to the centres of the caps, not to the tips, so the whole capsule extends
// radius further at both ends.
bool RayCapsule(int axis, float halfHeight, float radius, const btVector3& o, const btVector3& d, float reach,
                LocalHit& out) {
    btVector3 onAxis(0, 0, 0);
    // Closest point of the inner segment; an origin within radius of it is inside the capsule.
    onAxis[axis] = std::clamp(o[axis], -halfHeight, halfHeight);
    if ((o - onAxis).length2() <= radius * radius) return false;
    bool found = false;
    // The side, then the two caps; from outside, the first hit is the nearest of these.
    btVector3 o2 = o, d2 = d;
    // Dropping the axis component turns the side into a circle test. The shortened d2 is no longer
    // unit length, hence the factor a, but t still measures along the full ray. With axis y,
    // radius 1, origin (-4, 0, 0) and direction (0.6, 0.8, 0), a is 0.36, b is -2.4, disc is 0.36
    // and t is 5, where x is -1.
    o2[axis] = 0.0f;
    d2[axis] = 0.0f;
    const float a = d2.length2();
    // A ray along the axis cannot enter through the side, so it is left to the caps.
    if (a > 1e-12f) {
        const float b = o2.dot(d2);
        const float disc = b * b - a * (o2.length2() - radius * radius);
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            // The circle test describes an endless cylinder; hits beyond the segment's ends are
            // refused here and left to the caps.
            if (t >= 0.0f && t <= reach && std::abs(o[axis] + d[axis] * t) <= halfHeight) {
                out.t = t;
                out.normal = (o2 + d2 * t) / radius;
                found = true;
            }
        }
    }
    for (const float end : {-halfHeight, halfHeight}) {
        btVector3 center(0, 0, 0);
        center[axis] = end;
        LocalHit cap;
        // Whole spheres are tested, with the best distance so far as the limit, so a cap replaces
        // the side hit only when it is no further away.
        if (RaySphere(radius, o - center, d, found ? out.t : reach, cap)) {
            out = cap;
            found = true;
        }
    }
    return found;
}

// Expects a world-space normal that already faces the cast. The transform is the body's when there
// is one, otherwise the collider's own.
RaycastHit MakeHit(const ColliderRecord& r, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = ToGlm(point);
    hit.normal = ToGlm(normal);
    hit.distance = distance;
    hit.collider = r.collider;
    hit.rigidbody = r.body ? r.body->rb : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &r.collider->transform();
    return hit;
}

// Surface normal facing the cast, unit length.
btVector3 FacingNormal(btVector3 normal, const btVector3& direction) {
    // A zero normal cannot be normalized, so the reversed cast direction stands in for it.
    if (normal.length2() < 1e-12f) return -direction;
    normal.normalize();
    return normal.dot(direction) > 0.0f ? -normal : normal;
}

// The closest triangle of one mesh (or point of one hull) along the ray.
class ShapeRayCallback final : public btCollisionWorld::RayResultCallback {
public:
    // The limit is a fraction of the ray from 0 to 1, not a distance. Hits at or beyond it are
    // ignored, which lets a nearer hit on another collider cut this test short.
    explicit ShapeRayCallback(btScalar limit) {
        m_closestHitFraction = limit;
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        if (!Physics::queriesHitBackfaces) m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        // hasHit() looks at this pointer, so a hit recorded without it would go unnoticed.
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }
    btVector3 normal{0, 0, 0};
};

// Walks the broadphase along the ray and tests each accepted collider: primitives exactly,
// meshes and hulls through Bullet. Keeps the nearest hit, or the nearest hit per collider.
class RayQuery final : public btBroadphaseRayCallback {
public:
    // dir has to be unit length, since reach, the limits and the reported distances are all in
    // world units along it.
    RayQuery(const PhysicsScene& scene, const btVector3& from, const btVector3& dir, float reach, int mask,
             bool triggers, bool all)
        : scene(scene), from(from), dir(dir), reach(reach), mask(mask), triggers(triggers), all(all) {
        for (int i = 0; i < 3; ++i) {
            // The broadphase uses these inherited fields to test the ray against its tree boxes,
            // so they must be set before rayTest. A zero component gets a huge value instead of a
            // division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == TAG_COLLIDER) {
            Test(*static_cast<ColliderRecord*>(o->getUserPointer()));
        } else if (o->getUserIndex() == TAG_BODY) {
            // A compound body is one entry in the broadphase, so its children are tested one at a
            // time against the exact ray.
            for (ColliderRecord* child : static_cast<const BodyRecord*>(o->getUserPointer())->children)
                Test(*child);
        }
        return true;
    }

    void Test(ColliderRecord& r) {
        if (!r.shape || !scene.Accepts(r, mask, triggers)) return;
        // When just the nearest hit is wanted, the best one so far shortens the later tests.
        // Collecting all hits needs the full reach for each collider.
        const float limit = all || !best ? reach : bestDistance;
        const btTransform pose = scene.WorldTransformOf(r);
        const btVector3 o = pose.invXform(from);
        // The transposed basis undoes the rotation without changing lengths, so distances found in
        // the local frame hold in the world too.
        const btVector3 d = pose.getBasis().transpose() * dir;
        LocalHit local;
        bool found = false;
        switch (r.key.kind) {
            case Collider::Kind::BOX:
                // Bullet keeps the box shrunk by its collision margin; the size with margin is the
                // real surface.
                found = RayBox(static_cast<const btBoxShape&>(*r.shape).getHalfExtentsWithMargin(), o, d,
                               limit, local);
                break;
            case Collider::Kind::SPHERE:
                found =
                    RaySphere(static_cast<const btSphereShape&>(*r.shape).getRadius(), o, d, limit, local);
                break;
            case Collider::Kind::CAPSULE: {
                const auto& c = static_cast<const btCapsuleShape&>(*r.shape);
                found = RayCapsule(c.getUpAxis(), c.getHalfHeight(), c.getRadius(), o, d, limit, local);
                break;
            }
            case Collider::Kind::MESH: {
                // Bullet counts in fractions of the segment, so distances are divided by reach
                // going in and multiplied coming out. With reach 50 and a best hit at 20 the limit
                // is 0.4, and a hit at 0.3 is reported as 15.
                ShapeRayCallback callback(limit / reach);
                const btTransform rayFrom(btQuaternion::getIdentity(), from);
                const btTransform rayTo(btQuaternion::getIdentity(), from + dir * reach);
                btCollisionWorld::rayTestSingle(rayFrom, rayTo,
                                                const_cast<btCollisionObject*>(scene.ObjectOf(r)),
                                                r.shape.get(), pose, callback);
                if (callback.hasHit()) Report(r, callback.m_closestHitFraction * reach, callback.normal);
                // Returns here because this hit is already in world space, while the line after
                // the switch rotates a local normal.
                return;
            }
        }
        if (found) Report(r, local.t, pose.getBasis() * local.normal);
    }

    void Report(ColliderRecord& r, float distance, const btVector3& normal) {
        if (all) {
            // Fills either hits or the best fields, never both, depending on the mode. In nearest
            // mode an equal distance does not replace the earlier hit.
            hits.push_back({&r, distance, normal});
        } else if (!best || distance < bestDistance) {
            best = &r;
            bestDistance = distance;
            bestNormal = normal;
        }
    }

    struct Found {
        ColliderRecord* record;
        float distance;
        btVector3 normal;
    };
    const PhysicsScene& scene;
    btVector3 from, dir;
    float reach;
    int mask;
    bool triggers;
    bool all;
    ColliderRecord* best = nullptr;
    float bestDistance = 0.0f;
    btVector3 bestNormal{0, 0, 0};
    std::vector<Found> hits;
};

// Finds whether `probe` (a query shape placed in the world) overlaps colliders.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    // A non-null `only` limits the result to that collider, for asking about a single child of a
    // compound body.
    OverlapCallback(const PhysicsScene& scene, const btCollisionObject& probe, int mask, bool triggers,
                    const ColliderRecord* only)
        : scene(scene), probe(probe), mask(mask), triggers(triggers), only(only) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(scene, proxy, mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are near but still apart; a positive distance is not an
        // overlap.
        if (point.getDistance() > 0.0f) return 0;
        // The probe can arrive on either side of the pair, so the other side is found by comparing
        // with it.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == &probe ? w1 : w0;
        ColliderRecord* r = scene.ResolveWrapper(other);
        if (!r || (only && r != only) || !scene.Accepts(*r, mask, triggers)) return 0;
        // Called once per contact point, so one collider can turn up several times and must be
        // listed once.
        if (std::find(found.begin(), found.end(), r) == found.end()) found.push_back(r);
        return 0;
    }

    const PhysicsScene& scene;
    const btCollisionObject& probe;
    int mask;
    bool triggers;
    const ColliderRecord* only;
    std::vector<ColliderRecord*> found;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(PhysicsScene& scene, const btCollisionObject& startProbe, int mask, bool triggers)
        : scene(scene), startProbe(startProbe), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(scene, proxy, mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        ColliderRecord* r = scene.Resolve(result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (!r || !scene.Accepts(*r, mask, triggers)) return m_closestHitFraction;
        // The cheap comparison goes first, so the contact test in OverlapsAtStart runs just for
        // hits that would win.
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // The closest fraction is left as it was. Lowering it here would make the sweep drop
        // colliders behind the overlapped one.
        if (OverlapsAtStart(*r)) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        best = r;
        // Despite the field's name, Bullet hands over this point in world space, so it is kept
        // without a transform.
        bestPoint = result.m_hitPointLocal;
        bestNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                        : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    // Colliders the sphere already overlaps where it starts are not hits (the cast reports
    // what lies beyond them), whatever Bullet's sweep makes of the overlap.
    bool OverlapsAtStart(const ColliderRecord& r) {
        // Remembers the answer per collider, because a sweep can report the same one repeatedly,
        // for instance for several triangles of a mesh.
        for (const auto& [record, overlaps] : startChecks)
            if (record == &r) return overlaps;
        // The mask and trigger filters are wide open, since r has already passed Accepts. Limiting
        // the check to r matters because the test covers its whole body, and an overlapping
        // sibling must not count.
        OverlapCallback check(scene, startProbe, ~0, true, &r);
        scene.World().contactPairTest(const_cast<btCollisionObject*>(&startProbe),
                                      const_cast<btCollisionObject*>(scene.ObjectOf(r)), check);
        const bool overlaps = !check.found.empty();
        startChecks.emplace_back(&r, overlaps);
        return overlaps;
    }

    PhysicsScene& scene;
    const btCollisionObject& startProbe;
    int mask;
    bool triggers;
    ColliderRecord* best = nullptr;
    btVector3 bestPoint{0, 0, 0};
    btVector3 bestNormal{0, 0, 0};
    std::vector<std::pair<const ColliderRecord*, bool>> startChecks;
};

// Shortens a cast to where it leaves everything in the world (plus `pad`), so long or
// endless casts keep their precision. Negative when the cast misses the world entirely.
float ClipToWorld(const btDbvtBroadphase& broadphase, const btVector3& origin, const btVector3& direction,
                  float maxDistance, float pad) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // The pad is the radius of a swept sphere, which can touch the world while its centre is still
    // that far outside the bounds.
    const btVector3 margin(pad + 0.01f, pad + 0.01f, pad + 0.01f);
    lo -= margin;
    hi += margin;
    float enter = 0.0f;
    float leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float o = origin[i];
        const float d = direction[i];
        if (std::abs(d) < 1e-9f) {
            if (o < lo[i] || o > hi[i]) return -1.0f;
            continue;
        }
        float t0 = (lo[i] - o) / d;
        float t1 = (hi[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        // Narrows the stretch of the ray within the bounds axis by axis. If the world ends at x =
        // 10, a ray from x = 0 along +x with a maximum of 1000 and no pad comes back as 10.01.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1.0f;
    }
    return leave;
}

}  // namespace

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, bool hitTriggers, std::vector<RaycastHit>* all) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    // Has to come before ClipToWorld, which reads the broadphase bounds; stale bounds could cut
    // the ray too short.
    EnsureSynced();
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / length);
    const float reach = ClipToWorld(*broadphase, from, dir, maxDistance, 0.0f);
    if (reach < 0.0f) return false;
    // Passing `all` switches the query to collecting one hit per collider, and `hit` is then not
    // written.
    RayQuery query(*this, from, dir, reach, layerMask, hitTriggers, all != nullptr);
    broadphase->rayTest(from, from + dir * reach, query);
    if (all) {
        for (const auto& found : query.hits)
            all->push_back(MakeHit(*found.record, from + dir * found.distance,
                                   FacingNormal(found.normal, dir), found.distance));
        // The broadphase visits colliders in no useful order, so hits are sorted by distance, with
        // equal distances settled by creation order to keep the result repeatable.
        std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance != b.distance ? a.distance < b.distance
                                            : a.collider->creationOrder() < b.collider->creationOrder();
        });
        return !all->empty();
    }
    if (!query.best) return false;
    if (hit)
        *hit = MakeHit(*query.best, from + dir * query.bestDistance, FacingNormal(query.bestNormal, dir),
                       query.bestDistance);
    return true;
}

bool PhysicsScene::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, bool hitTriggers) {
    // A sphere without size is a plain ray; NaN takes this path as well.
    if (!(radius > 0.0f))
        return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers, nullptr);
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    EnsureSynced();
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / length);
    const float reach = ClipToWorld(*broadphase, from, dir, maxDistance, radius);
    if (reach < 0.0f) return false;
    const btVector3 to = from + dir * reach;

    btSphereShape sphere(radius);
    // Never added to the world: it just gives OverlapsAtStart the sphere at its starting place. It
    // points at the local sphere, so both must outlive the sweep.
    btCollisionObject startProbe;
    startProbe.setCollisionShape(&sphere);
    startProbe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    SweepCallback callback(*this, startProbe, layerMask, hitTriggers);
    world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), callback, 0.0f);
    if (!callback.best) return false;
    if (hit) {
        // The fraction refers to the clipped reach, not to maxDistance. A cast of 1000 clipped to
        // 40 with a hit at 0.25 gives 10, the distance travelled by the sphere's centre.
        const float distance = callback.m_closestHitFraction * reach;
        *hit = MakeHit(*callback.best, callback.bestPoint, FacingNormal(callback.bestNormal, dir), distance);
    }
    return true;
}

std::vector<Collider*> PhysicsScene::Overlap(const btCollisionShape& shape, const btTransform& pose,
                                             int layerMask, bool hitTriggers) {
    EnsureSynced();
    btCollisionObject probe;
    // Bullet takes a non-const shape pointer, hence the cast. The shape has to stay alive just for
    // this call, as the probe is local.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCallback callback(*this, probe, layerMask, hitTriggers, nullptr);
    world->contactTest(&probe, callback);
    std::vector<Collider*> result;
    result.reserve(callback.found.size());
    for (ColliderRecord* r : callback.found) result.push_back(r->collider);
    // Sorted by creation order, so the result does not depend on the order in which Bullet finds
    // the contacts.
    std::sort(result.begin(), result.end(),
              [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
    return result;
}

Bounds PhysicsScene::BoundsOf(const Collider& collider) {
    EnsureSynced();
    const ColliderRecord* r = collider.record;
    Bounds bounds;
    bounds.center = collider.transform().position();
    // With no placed shape to measure, the result is the transform's position with the extents
    // left at their default.
    if (!r || !r->shape || r->placement == ColliderRecord::Placement::NONE) return bounds;
    btVector3 lo, hi;
    // The box is aligned to the world axes, so it grows as the shape turns: a cube with half size
    // 1 rotated 45 degrees about y has x and z extents of about 1.414.
    r->shape->getAabb(WorldTransformOf(*r), lo, hi);
    bounds.center = ToGlm((lo + hi) * 0.5f);
    bounds.extents = ToGlm((hi - lo) * 0.5f);
    return bounds;
}

}  // namespace engine::detail
