#include "game/weapons/GunShooter.h"

#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/weapons/BulletBehaviour.h"
#include "game/weapons/LaserBullet.h"
#include "game/weapons/PlayerInventory.h"

void GunShooter::Awake() {
    anim = GetComponent<engine::Animator>();
}

void GunShooter::OnEnable() {
    // Keyed on this gun and looked up when raised, so a HUD that loads after the gun is still
    // reached and one that is gone is simply skipped.
    auto refresh = [] {
        if (GameUIManager* hud = GameUIManager::Singleton()) hud->RefreshAmmo();
    };
    onShoot.AddListener(this, refresh);
    onReload.AddListener(this, refresh);
}

void GunShooter::OnDisable() {
    onShoot.RemoveListener(this);
    onReload.RemoveListener(this);
}

void GunShooter::Update() {
    Shoot();
    Reload();
}

bool GunShooter::IsReloading() {
    return anim && anim->GetCurrentAnimatorStateInfo(0).IsName(RELOAD_STATE);
}

void GunShooter::Shoot() {
    if (engine::Time::timeScale() == 0.0f) return;
    InputManager* input = InputManager::Singleton();
    PlayerInventory* inventory = PlayerInventory::Singleton();
    const int type = GetBulletTypeIndex();
    assert(input && inventory && type >= 0 &&
           "a gun needs the input manager, the inventory and its gun data");
    if (!input || !inventory || type < 0) return;

    if (input->GetShootUp()) {
        leftTrigger = true;
        onStoppedShootBt.Invoke();
    }
    if (ammoAmount <= 0 && inventory->GetAmmoAmount()[type] < 1) return;
    if (input->GetShoot() == 0.0f || ammoAmount == 0) onStoppedShoot.Invoke();

    const bool granted = input->GetShoot() > 0.0f && !IsReloading() &&
                         (!shotTimer || shotTimer->tempoRestante == 0.0f) && (isAuto || leftTrigger);
    if (granted) {
        if (shotDelay == 0.0f)
            LancaShot();
        else
            StartRoutine(ShootWithDelayRoutine());
        onRequestShoot.Invoke();
    } else if (shotTimer && shotTimer->tempoRestante > 0.0f) {
        shotTimer->Tick(engine::Time::deltaTime());
    }
    // An empty magazine refills in the same frame, so the next frame can fire again.
    if (ammoAmount <= 0) ReloadFunc();
}

void GunShooter::AimRay(engine::Vector3& origin, engine::Vector3& direction) const {
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const engine::Ray ray = camera->ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0.0f));
        origin = ray.origin;
        direction = ray.direction;
        return;
    }
    // Scenes always have a main camera; without one the gun aims along its own muzzle.
    assert(false && "a gun aims through the main camera");
    const engine::Transform& muzzle = spawnPoint ? *spawnPoint.Get() : transform();
    origin = muzzle.position();
    direction = muzzle.forward();
}

void GunShooter::LancaShot() {
    const GunInfo* info = GetGunInfo();
    const Bullet* bullet = info ? info->GetBullet() : nullptr;
    assert(bullet && spawnPoint && "a gun needs its data, a bullet and a muzzle");
    if (!bullet || !spawnPoint) return;
    if (!shotTimer) shotTimer.emplace(info->GetShotDelay());

    engine::Vector3 origin;
    engine::Vector3 d;
    AimRay(origin, d);
    const engine::Vector3 muzzle = spawnPoint->position();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, d, hit, AIM_DISTANCE)) {
        const engine::GameObject& aimed = hit.collider->gameObject();
        if (!aimed.CompareTag("Player") && !aimed.CompareTag("Gun")) {
            // In VR the hand points the gun, so the aim follows the gun, not the head.
            InputManager* input = InputManager::Singleton();
            d = input && input->isUsingVR() ? transform().forward() : hit.point - muzzle;
        }
    }

    if (engine::GameObject* shot =
            engine::Instantiate(bullet->GetTemplate(), muzzle, spawnPoint->rotation())) {
        if (auto* flying = shot->GetComponent<BulletBehaviour>())
            flying->Initialize(muzzle, d, info->GetDamage());
        if (auto* beam = shot->GetComponent<LaserBullet>()) beam->Initialize(info->GetDamage(), &transform());
    }

    // The launch frame counts toward the cooldown.
    shotTimer->Reset();
    shotTimer->Tick(engine::Time::deltaTime());
    ammoAmount -= 1;
    onShoot.Invoke();
    leftTrigger = false;
    if (ammoAmount < 0) ammoAmount = 0;
}

engine::Routine GunShooter::ShootWithDelayRoutine() {
    // Deactivating or removing the gun drops this routine, and the shot with it.
    co_await engine::WaitForSeconds{shotDelay};
    LancaShot();
}

void GunShooter::Reload() {
    InputManager* input = InputManager::Singleton();
    if (!input || !input->GetReloadDown()) return;
    const GunInfo* info = GetGunInfo();
    if (!info || ammoAmount == info->GetMaxAmmoAmount()) return;
    if (IsReloading()) return;
    ReloadFunc();
}

void GunShooter::ReloadFunc() {
    PlayerInventory* inventory = PlayerInventory::Singleton();
    const GunInfo* info = GetGunInfo();
    const int t = GetBulletTypeIndex();
    if (!inventory || !info || t < 0) return;
    const int r = inventory->GetAmmoAmount()[t];
    // A reserve below 0 (a dropped gun can take a round it did not have) holds nothing to
    // take; reading it as rounds would push the magazine below 0.
    if (r <= 0) return;
    const int need = info->GetMaxAmmoAmount() - ammoAmount;
    int take = need;
    if (r < need) {
        ammoAmount += r;
        take = r;
    } else {
        // A magazine above capacity gives its surplus back: `need` is negative then.
        ammoAmount = info->GetMaxAmmoAmount();
    }
    inventory->LoseAmmo(t, take);
    onReload.Invoke();
}

HORDA_REFLECT_COMPONENT(GunShooter, "GunShooter", GunShooterData) {
    type.Field("spawnPoint", &GunShooter::spawnPoint)
        .Field("onShoot", &GunShooter::onShoot)
        .Field("onReload", &GunShooter::onReload)
        .Field("onRequestShoot", &GunShooter::onRequestShoot)
        .Field("leftTrigger", &GunShooter::leftTrigger)
        .Field("isAuto", &GunShooter::isAuto)
        .Field("shotDelay", &GunShooter::shotDelay);
    type.Method("Shoot", &GunShooter::Shoot)
        .Method("Reload", &GunShooter::Reload)
        .Method("LancaShot", &GunShooter::LancaShot)
        .Method("ReloadFunc", &GunShooter::ReloadFunc);
}
