#pragma once
// A gun lying in the level. Walking into it, once its short pick-up delay has run out
// and while a slot is free, puts the gun in the player's hands and removes the drop.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "engine/scene/TemplateRef.h"
#include "game/core/vorlan/Timer.h"

class GunDrop : public engine::Component {
public:
    /// Seconds from the drop's creation before it can be picked up, so a gun the player
    /// just dropped at their feet is not taken back at once.
    static constexpr float PICKUP_DELAY = 1.2f;

    /// The gun object created for the player (carries a GunShooter).
    engine::TemplateRef gunTemplate;
    /// Local position of the new gun under the main camera.
    engine::Vector3 gunLocalSpawnPos{0.0f, 0.0f, 0.0f};
    /// Local position of the new gun under the right hand in the headset.
    engine::Vector3 gunVROffset{0.0f, 0.0f, 0.0f};
    /// Magazine the new gun starts with; the player's drop writes the dropped gun's count here.
    std::int32_t ammoAmount = 0;
    Vorlan::Timer::Timer startPickUpTimer{PICKUP_DELAY};
    /// Raised when the gun has been picked up.
    engine::EventList<> onPickUp;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    const engine::TemplateRef& GetGunTemplate() const { return gunTemplate; }
    std::int32_t GetAmmoAmount() const { return ammoAmount; }
    void SetAmmoAmount(std::int32_t amount) { ammoAmount = amount; }

    /// Puts the gun in the player's hands and removes the drop, with no delay or contact.
    void GiveGun();

private:
    // Set once the gun went to the player, so a second contact before removal gives nothing.
    bool pickedUp = false;
};
