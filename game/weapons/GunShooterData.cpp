/*
 * Turns the gun's data asset into an index for the player's ammunition reserves; missing data, no
 * bullet or a type outside 0 to NumberOfTypes - 1 gives -1, which callers test before indexing.
 */
#include "game/weapons/GunShooterData.h"

#include "engine/reflect/Reflect.h"

int GunShooterData::GetBulletTypeIndex() const {
    const GunInfo* info = GetGunInfo();
    const Bullet* bullet = info ? info->GetBullet() : nullptr;
    if (!bullet) return -1;
    const int index = BulletTypeIndex(bullet->GetBulletType());
    return index >= 0 && index < BulletTypeIndex(BULLETTYPE::NumberOfTypes) ? index : -1;
}

HORDA_REFLECT_COMPONENT(GunShooterData, "GunShooterData", engine::Component) {
    type.Field("gunInfo", &GunShooterData::gunInfo);
    type.Field("ammoAmount", &GunShooterData::ammoAmount);
    type.Method("SetAmmoAmount", &GunShooterData::SetAmmoAmount);
}
