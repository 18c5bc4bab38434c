#pragma once
// A gun that costs one reserve round of its bullet type each time it is dropped, so
// dropping and picking it up again is not a free refill.

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/weapons/GunDoOnDrop.h"
#include "game/weapons/GunShooterData.h"

class LoseAmmoOnDrop : public GunDoOnDrop {
public:
    /// Its own gun, the one on the same object.
    engine::Ref<GunShooterData> myGun;
    /// Kept for data compatibility; the loss is always one round.
    std::int32_t ammoAmount = 0;

    void Awake() override;
    void DoOnDrop(GunShooterData* g) override { LoseAmmo(g); }
    /// One round less in the reserve of `gun`'s bullet type, if `gun` is this gun.
    void LoseAmmo(GunShooterData* gun);
};
