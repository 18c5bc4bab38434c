/*
 * Listens for the inventory's dropped-gun event while enabled, and holds the LoseAmmoOnDrop
 * variant that answers for one particular gun. LoseAmmo turns that gun into its bullet type index
 * and passes it to the inventory.
 */
#include "game/weapons/GunDoOnDrop.h"

#include "engine/reflect/Reflect.h"
#include "game/weapons/LoseAmmoOnDrop.h"
#include "game/weapons/PlayerInventory.h"

void GunDoOnDrop::OnEnable() {
    if (PlayerInventory* inventory = PlayerInventory::Singleton())
        inventory->onDroppedGun.AddListener(this, &GunDoOnDrop::OnDroppedGun);
}

void GunDoOnDrop::OnDisable() {
    // At shutdown the inventory may already be gone.
    if (PlayerInventory* inventory = PlayerInventory::Instance.Get())
        inventory->onDroppedGun.RemoveListener(this, &GunDoOnDrop::OnDroppedGun);
}

void LoseAmmoOnDrop::Awake() {
    myGun = GetComponent<GunShooterData>();
}

void LoseAmmoOnDrop::LoseAmmo(GunShooterData* gun) {
    // The inventory's event is not tied to one gun, so a drop of any gun but the one on this
    // object is ignored.
    if (!gun || gun != myGun.Get()) return;
    const int index = gun->GetBulletTypeIndex();
    // A negative index matches no reserve, as real kinds start at 0.
    if (index < 0) return;
    if (PlayerInventory* inventory = PlayerInventory::Singleton()) inventory->GetAmmo(index, -1);
}

HORDA_REFLECT_COMPONENT(GunDoOnDrop, "GunDoOnDrop", engine::Component) {}

HORDA_REFLECT_COMPONENT(LoseAmmoOnDrop, "LoseAmmoOnDrop", GunDoOnDrop) {
    type.Field("ammoAmount", &LoseAmmoOnDrop::ammoAmount);
}
