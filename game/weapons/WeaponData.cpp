// Registration of the weapon data assets and the ammunition enumeration, so gun and
// bullet assets load from JSON through engine::Assets.

#include "engine/reflect/Reflect.h"
#include "game/weapons/Ammo.h"
#include "game/weapons/BULLETTYPE.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunInfo.h"

// NumberOfTypes is the count that sizes PlayerInventory's reserves, not a kind of ammunition: with
// a count of 4 the valid reserve indices are 0 to 3.
HORDA_REFLECT_ENUM(BULLETTYPE, "BULLETTYPE",
                   {{"assault", BULLETTYPE::assault},
                    {"special", BULLETTYPE::special},
                    {"wonder", BULLETTYPE::wonder},
                    {"oncePerUse", BULLETTYPE::oncePerUse},
                    {"NumberOfTypes", BULLETTYPE::NumberOfTypes}});

HORDA_REFLECT_STRUCT(Bullet, "Bullet") {
    // The key and the member differ because "template" is a reserved word in C++ and cannot name a
    // member.
    type.Field("template", &Bullet::bulletTemplate);
    type.Field("bulletType", &Bullet::bulletType);
}

HORDA_REFLECT_STRUCT(GunInfo, "GunInfo") {
    type.Field("damage", &GunInfo::damage);
    type.Field("bullet", &GunInfo::bullet);
    type.Field("inventoryIcon", &GunInfo::inventoryIcon);
    type.Field("dropItem", &GunInfo::dropItem);
    type.Field("shotDelay", &GunInfo::shotDelay);
    // The doubled "m" belongs to the key: assets have to spell it the same way.
    type.Field("maxAmmoAmmount", &GunInfo::maxAmmoAmmount);
}

HORDA_REFLECT_COMPONENT(Ammo, "Ammo", engine::Component) {
    type.Field("type", &Ammo::type);
    type.Field("amount", &Ammo::amount);
}
