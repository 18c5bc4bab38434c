#include "game/weapons/PlayerInventory.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/weapons/GunDrop.h"

PlayerInventory* PlayerInventory::Singleton() {
    if (!Instance) Instance = engine::FindObjectOfType<PlayerInventory>();
    return Instance.Get();
}

void PlayerInventory::Start() {
    if (!startingGun || gunAmmount > 0) return;
    // Taken through the drop, as if picked up at once, so the gun sits in the hand exactly
    // where a pickup would put it.
    engine::GameObject* item =
        engine::Instantiate(startingGun, transform().position(), engine::Quaternion(engine::Vector3(0.0f)));
    GunDrop* drop = item ? item->GetComponentInChildren<GunDrop>(true) : nullptr;
    if (!drop) {
        if (item) engine::Destroy(item);
        return;
    }
    drop->GiveGun();
    GunShooterData* gun = activeGun.Get();
    const GunInfo* info = gun ? gun->GetGunInfo() : nullptr;
    if (!info) return;
    gun->SetAmmoAmount(info->GetMaxAmmoAmount());
    RefreshHudAmmo();
}

void PlayerInventory::Update() {
    Drop();
}

void PlayerInventory::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void PlayerInventory::RefreshHudAmmo() const {
    if (GameUIManager* hud = GameUIManager::Singleton()) hud->RefreshAmmo();
}

void PlayerInventory::GetAmmo(int index, int amount) {
    // A bad index is a caller's mistake; ignore it rather than write past the reserves.
    if (index < 0 || index >= ammoSlots) return;
    ammoAmount[index] += amount;
    RefreshHudAmmo();
}

void PlayerInventory::LoseAmmo(int ammoIndex, int amount) {
    if (ammoIndex < 0 || ammoIndex >= ammoSlots) return;
    ammoAmount[ammoIndex] -= amount;
}

void PlayerInventory::SelectGun(int index) {
    if (index < 0 || index > gunSlots - 1) return;
    GunShooterData* gun = gunSlot[index].Get();
    if (!gun) return;
    if (gun == activeGun.Get()) return;

    for (const auto& slot : gunSlot)
        if (GunShooterData* carried = slot.Get()) carried->gameObject().SetActive(false);

    activeGun = gun;
    gun->gameObject().SetActive(true);

    if (GameUIManager* hud = GameUIManager::Singleton()) {
        const GunInfo* info = gun->GetGunInfo();
        hud->RefreshInventory(index, info ? info->GetInventoryIcon() : std::string{});
    }
    onSelectedGun.Invoke();
    // The ammunition text follows the gun in hand.
    RefreshHudAmmo();
}

void PlayerInventory::AllocateGunSlot(engine::GameObject& g) {
    if (gunAmmount > gunSlots - 1) return;
    GunShooterData* gun = g.GetComponent<GunShooterData>();
    if (!gun) return;
    const int free = GetGunSlotIndex(nullptr);
    if (free < 0) return;
    gunSlot[free] = gun;
    SelectGun(free);
    gunAmmount++;
}

void PlayerInventory::SafeDestroyActiveGun() {
    GunShooterData* gun = activeGun.Get();
    if (!gun) return;
    const int i = GetGunSlotIndex(gun);

    if (GameUIManager* hud = GameUIManager::Singleton()) hud->RefreshInventory(i, std::string{});
    engine::Destroy(&gun->gameObject());
    if (i >= 0) gunSlot[i] = nullptr;
    activeGun = nullptr;

    for (int k = 0; k < gunSlots; k++) SelectGun(k);
    gunAmmount--;
    // With no gun left the text must fall back to "0 / 0".
    if (!activeGun) RefreshHudAmmo();
}

int PlayerInventory::GetGunSlotIndex(const GunShooterData* gun) const {
    for (int i = 0; i < gunSlots; i++)
        if (gunSlot[i].Get() == gun) return i;
    return -1;
}

void PlayerInventory::Drop() {
    InputManager* input = InputManager::Singleton();
    if (!input || !input->GetDropDown()) return;
    GunShooterData* gun = activeGun.Get();
    if (!gun) return;
    const GunInfo* info = gun->GetGunInfo();
    // A gun with nothing to leave on the ground stays in hand.
    if (!info || !info->GetDropItem()) return;

    onDroppedGun.Invoke(gun);
    // A listener may have taken the gun out of the inventory already.
    if (activeGun.Get() != gun) return;

    engine::GameObject* item = engine::Instantiate(info->GetDropItem(), transform().position(),
                                                   engine::Quaternion(engine::Vector3(0.0f)));
    GunDrop* drop = item ? item->GetComponentInChildren<GunDrop>(true) : nullptr;
    if (!drop) {
        // Without a GunDrop the gun could never be taken back: keep it in hand.
        if (item) engine::Destroy(item);
        return;
    }
    // The magazine travels with the gun; the reserves stay with the player.
    drop->SetAmmoAmount(gun->GetAmmoAmount());
    SafeDestroyActiveGun();
}

HORDA_REFLECT_COMPONENT(PlayerInventory, "PlayerInventory", engine::Component) {
    type.Field("startingGun", &PlayerInventory::startingGun);
    type.Field("onSelectedGun", &PlayerInventory::onSelectedGun);
    type.Field("onDroppedGun", &PlayerInventory::onDroppedGun);
    type.Method("SelectGun", &PlayerInventory::SelectGun);
    type.Method("SafeDestroyActiveGun", &PlayerInventory::SafeDestroyActiveGun);
    type.Method("Drop", &PlayerInventory::Drop);
}
