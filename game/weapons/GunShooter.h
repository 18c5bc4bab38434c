#pragma once
// The gun in the player's hands. Each frame it reads the fire and reload controls, decides
// whether a shot is granted (automatic or semi-automatic, cooldown, reload animation,
// ammunition), aims through the centre of the view, creates the projectile at the muzzle
// and keeps the magazine filled from the player's reserve of its bullet type. Only the
// selected gun's object is active, so only it reads input or counts its cooldown down.

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/core/vorlan/Timer.h"
#include "game/weapons/GunShooterData.h"

namespace engine {
class Animator;
}

class GunShooter : public GunShooterData {
public:
    /// Aim rays reach this far; the same length bounds the aim ray cast.
    static constexpr float AIM_DISTANCE = 500.0f;
    /// Animator state on layer 0 that blocks shooting and reloading.
    static constexpr const char* RELOAD_STATE = "Reload";

    /// The muzzle: projectiles start here with its rotation. Required.
    engine::Ref<engine::Transform> spawnPoint;
    /// Cooldown between launches (gunInfo.shotDelay); made at the first launch, kept for life.
    std::optional<Vorlan::Timer::Timer> shotTimer;
    /// Raised in every frame in which the fire control reads 0 or the magazine is empty.
    engine::Event<> onStoppedShoot;
    /// Raised in the frame the fire control is released.
    engine::Event<> onStoppedShootBt;
    /// Raised after each launch (it sees the magazine already counted down).
    engine::EventList<> onShoot;
    /// Raised after each reload that moved rounds.
    engine::EventList<> onReload;
    /// Raised each time a shot is granted (after the launch, or after a delayed launch was started).
    engine::EventList<> onRequestShoot;
    /// The animator of the gun object.
    engine::Ref<engine::Animator> anim;
    /// The fire control was released since the last launch (the semi-automatic gate).
    bool leftTrigger = true;
    /// Automatic fire: launches repeat while the control is held.
    bool isAuto = true;
    /// Seconds from granting a shot to creating its projectile; 0 launches at once.
    float shotDelay = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Transform* GetSpawnPoint() const { return spawnPoint.Get(); }
    bool GetLeftTrigger() const { return leftTrigger; }
    bool GetIsAuto() const { return isAuto; }

    /// The fire step of the frame.
    void Shoot();
    /// The reload step of the frame.
    void Reload();
    /// Launches one projectile now, without any check.
    void LancaShot();
    /// Waits shotDelay seconds of game time, then launches.
    engine::Routine ShootWithDelayRoutine();
    /// Moves rounds from the reserve of the gun's bullet type into the magazine.
    void ReloadFunc();

private:
    bool IsReloading();
    /// The ray through the centre of the main camera's view.
    void AimRay(engine::Vector3& origin, engine::Vector3& direction) const;
};
