#pragma once
// GunInfo: a read-only data asset describing one gun model, shared by every gun object
// of that model. Data: {"type": "GunInfo", "fields": {"damage": 10, "bullet": "weapons/bullets/x.json",
// ...}}.

#include <cstdint>
#include <string>

#include "engine/scene/AssetRef.h"
#include "engine/scene/TemplateRef.h"
#include "game/weapons/Bullet.h"

struct GunInfo {
    /// Damage one projectile deals per hit.
    float damage = 0.0f;
    /// The projectile kind fired; required on every gun.
    engine::AssetRef<Bullet> bullet;
    /// Picture resource shown in the gun's HUD slot while it is selected.
    std::string inventoryIcon;
    /// What lies on the ground when the player drops the gun; carries a GunDrop on its
    /// root or a child, which receives the remaining magazine.
    engine::TemplateRef dropItem;
    /// Cooldown from one launch to the next, in seconds.
    float shotDelay = 0.0f;
    /// Magazine capacity: a reload fills up to this count.
    std::int32_t maxAmmoAmmount = 0;

    float GetDamage() const { return damage; }
    /// The bullet asset, or null when none is set.
    const Bullet* GetBullet() const { return bullet.Get(); }
    const std::string& GetInventoryIcon() const { return inventoryIcon; }
    const engine::TemplateRef& GetDropItem() const { return dropItem; }
    float GetShotDelay() const { return shotDelay; }
    std::int32_t GetMaxAmmoAmount() const { return maxAmmoAmmount; }
};
