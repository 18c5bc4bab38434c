#pragma once
// A door that opens once bought: the purchase plays its opening animation, and the
// animation (or scene wiring) removes the door when it is done.

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/economy/BuyingSpot.h"

class BuyingDoors : public BuyingSpot {
public:
    /// The animator on the same object, taken when created.
    engine::Ref<engine::Animator> anim;

    void Awake() override;
    /// Sets the animator bool "Comprou", which opens the door.
    void Buy() override;
    /// Removes the door's object at the end of the frame.
    void DestroyGo();
};
