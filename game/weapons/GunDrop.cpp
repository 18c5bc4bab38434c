/*
 * Counts down a pick-up delay, then reports the drop's position to the HUD each frame until a
 * player contact or a direct call hands the gun over. Both routes end in GiveGun, which creates
 * the gun, hangs it on the hand or camera, fills its magazine, gives it to the inventory and
 * destroys the drop. pickedUp is set only after that hand-over, so a GiveGun that returns early
 * leaves the drop usable.
 */
#include "game/weapons/GunDrop.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/weapons/GunShooterData.h"
#include "game/weapons/PlayerInventory.h"

void GunDrop::Update() {
    startPickUpTimer.Tick(engine::Time::deltaTime());
    if (pickedUp || startPickUpTimer.tempoRestante > 0.0f) return;
    if (GameUIManager* ui = GameUIManager::Singleton()) ui->GunDropAt(transform().position());
}

void GunDrop::OnTriggerEnter(engine::Collider& other) {
    if (pickedUp) return;
    if (!other.gameObject().CompareTag("Player")) return;
    if (startPickUpTimer.tempoRestante > 0.0f) return;
    PlayerInventory* inventory = PlayerInventory::Singleton();
    // AllocateGunSlot returns nothing and ignores a gun it has no room for, so room is checked
    // before GiveGun creates one and destroys the drop.
    if (!inventory || inventory->gunAmmount > 2) return;
    GiveGun();
    // Only the player's own pickup retires the pickup tip: the gun a run starts with comes
    // through GiveGun too.
    if (pickedUp)
        if (GameUIManager* ui = GameUIManager::Singleton()) ui->PickUpDone();
}

void GunDrop::GiveGun() {
    PlayerInventory* inventory = PlayerInventory::Singleton();
    if (!gunTemplate) return;
    engine::GameObject* gun = engine::Instantiate(gunTemplate);
    if (!gun) return;

    const InputManager* input = InputManager::Singleton();
    const bool vr = input && input->isUsingVR();
    engine::GameObject* holder = engine::GameObject::FindWithTag(vr ? "VRRightHand" : "MainCamera");
    // Not keeping the world pose: relative to the hand or camera, the gun keeps the
    // template's own rotation.
    if (holder) gun->transform().SetParent(&holder->transform(), false);
    gun->transform().SetLocalPosition(vr ? gunVROffset : gunLocalSpawnPos);
    if (vr) gun->transform().SetLocalScale(engine::Vector3(0.25f));

    // Set before allocation, because AllocateGunSlot selects the gun and refreshes the HUD's
    // ammunition text.
    if (GunShooterData* shooter = gun->GetComponent<GunShooterData>()) shooter->SetAmmoAmount(ammoAmount);
    inventory->AllocateGunSlot(*gun);
    pickedUp = true;
    onPickUp.Invoke();

    // The drop may sit on a child of the spawned item, so its direct parent is destroyed with it.
    engine::Transform* parent = transform().parent();
    engine::Destroy(parent ? &parent->gameObject() : &gameObject());
}

HORDA_REFLECT_COMPONENT(GunDrop, "GunDrop", engine::Component) {
    type.Field("gunTemplate", &GunDrop::gunTemplate);
    type.Field("gunLocalSpawnPos", &GunDrop::gunLocalSpawnPos);
    type.Field("gunVROffset", &GunDrop::gunVROffset);
    type.Field("ammoAmount", &GunDrop::ammoAmount);
    type.Field("onPickUp", &GunDrop::onPickUp);
}
