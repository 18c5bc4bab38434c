// Contacts: reading Bullet's manifolds after a step and turning them into the components'
// OnCollisionEnter and OnTriggerEnter/Stay/Exit calls.

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// A solid contact begins once the surfaces really meet; Bullet also keeps points a little
// apart, which only keep an existing contact alive (so resting bodies do not flicker).
constexpr float TOUCH_DISTANCE = 0.001f;

// Gathers the solid points of one collider pair over the whole step. Keyed by collider ids rather
// than by manifold, because one manifold can hold points of several children of a compound body.
struct Touch {
    ColliderRecord* a = nullptr;  // the smaller id
    ColliderRecord* b = nullptr;
    // Smallest distance among the pair's points; it starts huge so the first point replaces it.
    // Points at 0.02 and -0.003 leave -0.003, which is near enough to begin a contact.
    float closest = 1e30f;
    std::vector<ContactPoint> contacts;  // seen from a
};

// Either collider can come first in a manifold, so the smaller id goes first: ids (7, 3) and (3,
// 7) both give the key (3, 7).
PairKey KeyOf(const ColliderRecord& a, const ColliderRecord& b) {
    return a.id < b.id ? PairKey(a.id, b.id) : PairKey(b.id, a.id);
}

// Calls `hook` on every enabled component of the collider's object and, when the collider
// sits below its body, of the body's object. Indices, because a hook may add components.
template <class Hook>
void DeliverTo(Collider& self, bool skipRemoved, Hook&& hook) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    // The second target stays null when the body sits on the collider's own object, otherwise its
    // components would be called twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    for (GameObject* object : targets) {
        if (!object) continue;
        if (skipRemoved) {
            bool removed = false;
            // A destroy request on an ancestor counts too, so the walk goes from the object up to
            // its root.
            for (const Transform* t = &object->transform(); t && !removed; t = t->parent())
                removed = t->gameObject().IsDestroyRequested();
            if (removed) continue;
        }
        const auto& components = object->Components();
        // The count is taken before the first hook, so components added by a hook are not called
        // in this round. The second bound in the loop covers a list that got shorter meanwhile.
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count && i < components.size(); ++i) {
            Component* c = components[i].get();
            // Tested right before each call, so a component that an earlier hook disabled is
            // passed over.
            if (c->IsActiveAndEnabled()) hook(*c);
        }
    }
}

Collision MakeCollision(Collider& other, const std::vector<ContactPoint>& contacts,
                        const Vector3& relativeVelocity) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.transform();
    collision.contacts = contacts;
    collision.relativeVelocity = relativeVelocity;
    return collision;
}

}  // namespace

// Marks every known pair unseen, marks again those that still have points, then drops the rest. It
// calls no hooks itself but queues events for Deliver, so user code cannot change the manifolds or
// pair maps while they are being walked.
void PhysicsScene::ProcessContacts(std::vector<Event>& events) {
    for (auto& p : triggerPairs) p.second.seen = false;
    for (auto& p : touchingPairs) p.second.seen = false;

    std::map<PairKey, Touch> touches;
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        // A manifold can outlive its points while the bounding boxes still overlap. Skipping it
        // leaves the pair unseen, which ends it below.
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            ColliderRecord* r0 = Resolve(o0, pt.m_index0);
            ColliderRecord* r1 = Resolve(o1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const PairKey key = KeyOf(*r0, *r1);
            if (r0->trigger || r1->trigger) {
                // Triggers need real overlap in every step. Points held slightly apart do not keep
                // them alive, unlike solid contacts.
                if (pt.getDistance() > 0.0f) continue;
                // Of several points of one pair, just the first queues an event: it either creates
                // the entry (enter) or finds it unseen (stay). It then sets the flag, so later
                // points add nothing.
                auto [it, fresh] = triggerPairs.try_emplace(key);
                if (fresh) {
                    it->second.a = r0->id < r1->id ? r0->collider : r1->collider;
                    it->second.b = r0->id < r1->id ? r1->collider : r0->collider;
                    events.push_back({Event::Type::TRIGGER_ENTER, key, it->second.a, it->second.b, {}, {}});
                } else if (!it->second.seen) {
                    events.push_back({Event::Type::TRIGGER_STAY, key, it->second.a, it->second.b, {}, {}});
                }
                it->second.seen = true;
                continue;
            }
            Touch& t = touches[key];
            const bool firstIsA = r0->id < r1->id;
            t.a = firstIsA ? r0 : r1;
            t.b = firstIsA ? r1 : r0;
            t.closest = std::min(t.closest, static_cast<float>(pt.getDistance()));
            // Bullet's normal points from body1 toward body0.
            const btVector3 normal = firstIsA ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            ContactPoint cp;
            cp.point = ToGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
            cp.normal = ToGlm(normal);
            cp.separation = pt.getDistance();
            cp.thisCollider = t.a->collider;
            cp.otherCollider = t.b->collider;
            t.contacts.push_back(cp);
        }
    }

    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Queued before the erase, because the event reads its key and colliders from the entry.
        events.push_back({Event::Type::TRIGGER_EXIT, it->first, it->second.a, it->second.b, {}, {}});
        it = triggerPairs.erase(it);
    }

    for (auto& [key, t] : touches) {
        auto found = touchingPairs.find(key);
        if (found != touchingPairs.end()) {
            // An existing contact survives on any point, even one further away than
            // TOUCH_DISTANCE. At a gap of 0.01 a known pair goes on, while a new pair would not
            // begin.
            found->second.seen = true;
            continue;
        }
        if (t.closest > TOUCH_DISTANCE) continue;
        PairState& state = touchingPairs[key];
        state.a = t.a->collider;
        state.b = t.b->collider;
        // Without this the sweep at the end would drop the new pair at once, and Deliver would
        // then skip its enter event.
        state.seen = true;
        // Uses the velocity from before the step, since the solver has already changed the current
        // one. A collider without a body counts as still. If a falls at (0, -5, 0) onto such a b,
        // the result is (0, 5, 0).
        auto velocityOf = [](const ColliderRecord& r) {
            return r.body ? ToGlm(r.body->preStepVelocity) : Vector3(0.0f);
        };
        events.push_back({Event::Type::COLLISION_ENTER, key, state.a, state.b, std::move(t.contacts),
                          velocityOf(*t.b) - velocityOf(*t.a)});
    }
    // Solid pairs end silently; the next touch of the same pair counts as a new enter.
    std::erase_if(touchingPairs, [](const auto& p) { return !p.second.seen; });
}

void PhysicsScene::Deliver(std::vector<Event>& events) {
    for (Event& e : events) {
        // Looked up anew for every event, because a hook of an earlier event may have destroyed
        // either collider.
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        switch (e.type) {
            case Event::Type::COLLISION_ENTER: {
                if (!touchingPairs.count(e.key)) break;  // an earlier callback ended it
                const Collision forA = MakeCollision(*b, e.contacts, e.relativeVelocity);
                // The contacts were recorded from a's side. For b the normals flip, the two
                // colliders swap places, and the relative velocity changes sign.
                std::vector<ContactPoint> mirrored = e.contacts;
                for (ContactPoint& cp : mirrored) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                const Collision forB = MakeCollision(*a, mirrored, -e.relativeVelocity);
                DeliverTo(*a, false, [&](Component& c) { c.OnCollisionEnter(forA); });
                DeliverTo(*b, false, [&](Component& c) { c.OnCollisionEnter(forB); });
                break;
            }
            case Event::Type::TRIGGER_ENTER:
            case Event::Type::TRIGGER_STAY: {
                // An earlier callback may have disabled one side; its exit has been delivered.
                if (!triggerPairs.count(e.key)) break;
                const bool enter = e.type == Event::Type::TRIGGER_ENTER;
                DeliverTo(*a, false,
                          [&](Component& c) { enter ? c.OnTriggerEnter(*b) : c.OnTriggerStay(*b); });
                DeliverTo(*b, false,
                          [&](Component& c) { enter ? c.OnTriggerEnter(*a) : c.OnTriggerStay(*a); });
                break;
            }
            // Not checked against triggerPairs as enter and stay are: ProcessContacts erased the
            // pair when it queued this event, so the check would suppress every exit.
            case Event::Type::TRIGGER_EXIT:
                DeliverTo(*a, false, [&](Component& c) { c.OnTriggerExit(*b); });
                DeliverTo(*b, false, [&](Component& c) { c.OnTriggerExit(*a); });
                break;
        }
    }
}

void PhysicsScene::DeliverExits(const std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& exits) {
    // Objects on their way out hear nothing: the exit is for whoever stays.
    for (const auto& [ra, rb] : exits) {
        Collider* a = ra.Get();
        Collider* b = rb.Get();
        if (!a || !b) continue;
        // The removal test runs separately for each side, so one object being destroyed does not
        // keep the other from hearing the exit.
        DeliverTo(*a, true, [&](Component& c) { c.OnTriggerExit(*b); });
        DeliverTo(*b, true, [&](Component& c) { c.OnTriggerExit(*a); });
    }
}

}  // namespace engine::detail
