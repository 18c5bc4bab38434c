#pragma once
// Base of gun components that react when their gun is dropped. Only the selected gun is
// enabled, so only it listens to the inventory's drop.

#include "engine/core/Component.h"

class GunShooterData;

class GunDoOnDrop : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Called with the gun being dropped; nothing in the base.
    virtual void DoOnDrop(GunShooterData* g) { (void)g; }

private:
    void OnDroppedGun(GunShooterData* g) { DoOnDrop(g); }
};
