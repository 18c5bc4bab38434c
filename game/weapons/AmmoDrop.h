#pragma once
// Rounds lying on the ground (tagged "PickUp", with a trigger volume): touching them adds
// them to the reserve of their type and removes them.

#include <cstdint>

#include "engine/core/Component.h"
#include "game/weapons/BULLETTYPE.h"
#include "game/weapons/IPickUp.h"

class AmmoDrop : public engine::Component, public IPickUp {
public:
    BULLETTYPE type = BULLETTYPE::assault;
    std::int32_t amount = 0;

    /// PrePickUp, then the rounds to the inventory, then the object goes. `picker` is not used.
    void PickUp(engine::GameObject& picker) override;
    /// Runs just before the rounds are given.
    virtual void PrePickUp() {}

private:
    bool taken = false;
};
