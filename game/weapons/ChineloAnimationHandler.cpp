/*
 * Polls the gun's magazine and the animator's layer 0 state each frame to drive the empty pose.
 * Start looks up both components, and Update does nothing while either is missing.
 */
#include "game/weapons/ChineloAnimationHandler.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/GunShooterData.h"

void ChineloAnimationHandler::Start() {
    anim = GetComponent<engine::Animator>();
    gun = GetComponent<GunShooterData>();
}

void ChineloAnimationHandler::Update() {
    engine::Animator* animator = anim.Get();
    const GunShooterData* shooter = gun.Get();
    if (!animator || !shooter) return;
    // The shooting and reloading animations must finish before the empty pose shows.
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const bool busy = state.IsName("Metralha") || state.IsName("Reload");
    // If the last round is fired in "Metralha", this stays false until the animator leaves that
    // state.
    animator->SetBool("HasNoAmmo", shooter->GetAmmoAmount() <= 0 && !busy);
}

HORDA_REFLECT_COMPONENT(ChineloAnimationHandler, "ChineloAnimationHandler", engine::Component) {}
