#pragma once
// Switches the zombie's attack animation on while the player is within reach. Sits on the
// animated model, below the object that carries the ZombieBehaviour.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "game/core/ZombieBehaviour.h"

class ZombieAnimationHandler : public engine::Component {
public:
    /// The ZombieBehaviour at the root of this hierarchy, found at Start.
    engine::Ref<ZombieBehaviour> zb;
    /// The animator on this object, found at Start.
    engine::Ref<engine::Animator> anim;
    /// Reach, in world units (straight-line distance to the target).
    float distanceToAttack = 0.9f;
    /// Raised once each time the target comes within reach.
    engine::EventList<> onGoingToAttack;
    /// True while the target stays within reach after onGoingToAttack was raised.
    bool raiseAttackEventOnce = false;

    void Start() override;
    void Update() override;
};
