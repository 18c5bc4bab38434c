#pragma once
// The part of a held gun that the inventory, the pickups and the HUD rely on: its data
// asset and its magazine. The firing behaviour lives in GunShooter, which derives from
// this, so carrying and counting guns never depends on how they shoot.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/AssetRef.h"
#include "game/weapons/GunInfo.h"

class GunShooterData : public engine::Component {
public:
    /// The gun's data asset; required on every gun template.
    engine::AssetRef<GunInfo> gunInfo;
    /// Rounds in the magazine. Set by a pickup from the drop it came from, counted down
    /// by firing and refilled from the reserve of the gun's bullet type.
    std::int32_t ammoAmount = 0;

    /// The data asset, or null when the template set none.
    const GunInfo* GetGunInfo() const { return gunInfo.Get(); }
    std::int32_t GetAmmoAmount() const { return ammoAmount; }
    void SetAmmoAmount(std::int32_t amount) { ammoAmount = amount; }

    /// The reserve index of the gun's bullet type, or -1 when its data is incomplete.
    int GetBulletTypeIndex() const;
};
