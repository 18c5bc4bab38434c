/*
 * Connects three input actions to inventory slots 0 to 2 for as long as the component is enabled.
 * Start and OnEnable subscribe, OnDisable unsubscribes, and all go through Subscribe, which tracks
 * the current state in one flag. Each action's callback ends in SelectSlot, which leaves the
 * choice to the inventory.
 */
#include "game/weapons/GunSlotSelector.h"

#include "engine/reflect/Reflect.h"
#include "game/player/InputManager.h"
#include "game/weapons/PlayerInventory.h"

// The input manager builds its action map in its Awake, which may come after our first
// OnEnable; Start comes after every Awake of the scene, so the first subscription waits for it.
void GunSlotSelector::OnEnable() {
    if (started) Subscribe(true);
}

void GunSlotSelector::Start() {
    started = true;
    Subscribe(true);
}

void GunSlotSelector::OnDisable() {
    Subscribe(false);
}

void GunSlotSelector::Subscribe(bool subscribe) {
    // Makes repeated calls harmless: handlers are not added twice, and an OnDisable that comes
    // before Start removes nothing.
    if (subscribe == subscribed) return;
    InputManager* input = subscribe ? InputManager::Singleton() : InputManager::Instance.Get();
    if (!input) {
        // With the manager gone there is nothing to remove from; clearing the flag lets the next
        // OnEnable subscribe again.
        subscribed = false;
        return;
    }
    const PlayerActions player = input->GetControls().Player();
    if (subscribe) {
        player.Gun1().performed.Add(this, &GunSlotSelector::OnGun1);
        player.Gun2().performed.Add(this, &GunSlotSelector::OnGun2);
        player.Gun3().performed.Add(this, &GunSlotSelector::OnGun3);
    } else {
        player.Gun1().performed.Remove(this, &GunSlotSelector::OnGun1);
        player.Gun2().performed.Remove(this, &GunSlotSelector::OnGun2);
        player.Gun3().performed.Remove(this, &GunSlotSelector::OnGun3);
    }
    subscribed = subscribe;
}

// An empty slot, or the gun already in hand, changes nothing: SelectGun returns early for both.
void GunSlotSelector::SelectSlot(int index) {
    if (PlayerInventory* inventory = PlayerInventory::Singleton()) inventory->SelectGun(index);
}

void GunSlotSelector::OnGun1(const CallbackContext&) {
    SelectSlot(0);
}
void GunSlotSelector::OnGun2(const CallbackContext&) {
    SelectSlot(1);
}
void GunSlotSelector::OnGun3(const CallbackContext&) {
    SelectSlot(2);
}

HORDA_REFLECT_COMPONENT(GunSlotSelector, "GunSlotSelector", engine::Component) {
    type.Method("SelectSlot", &GunSlotSelector::SelectSlot);
    type.Method("SelectGun1", &GunSlotSelector::SelectGun1);
    type.Method("SelectGun2", &GunSlotSelector::SelectGun2);
    type.Method("SelectGun3", &GunSlotSelector::SelectGun3);
}
