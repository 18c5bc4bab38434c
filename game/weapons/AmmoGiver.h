#pragma once
// Adds rounds of one type when scene wiring calls it (rewards, supply crates).

#include "engine/core/Component.h"
#include "game/weapons/BULLETTYPE.h"

class AmmoGiver : public engine::Component {
public:
    BULLETTYPE type = BULLETTYPE::assault;

    /// Adds `amount` rounds to the inventory's reserve of `type`.
    void GiveAmmo(int amount);
};
