#pragma once
// The shooting enemies' projectile: it flies straight to where the player stood when it
// first ran, hurts the player on contact and passes through the enemies that shoot it.
// Enemy templates create it from their own wiring.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"

class BulletTargetPlayer : public engine::Component {
public:
    /// Closer than this to the target, the projectile is gone.
    static constexpr float ARRIVAL_DISTANCE = 0.1f;

    /// Travel speed, units per second.
    float speed = 10.0f;
    /// Damage to the player on contact.
    float damage = 0.0f;
    /// The player's position when the projectile first ran; never changes afterwards.
    engine::Vector3 target{0.0f};
    /// Raised when the projectile ends on a contact.
    engine::EventList<> onGotDestroyed;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
