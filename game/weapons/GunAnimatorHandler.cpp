/*
 * Forwards a gun's shoot, stop and reload events to animator parameters. OnEnable picks which stop
 * event, if any, ends the shooting animation, and records that choice together with the gun's
 * mode. OnRequestShoot and OnDisable work from this record instead of asking the gun again. Awake
 * must have found the gun by then, or nothing is subscribed.
 */
#include "game/weapons/GunAnimatorHandler.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/GunShooter.h"

void GunAnimatorHandler::Awake() {
    anim = GetComponent<engine::Animator>();
    gun = GetComponent<GunShooter>();
}

void GunAnimatorHandler::OnEnable() {
    GunShooter* shooter = gun.Get();
    // A repeated enable without a disable in between must not add the listeners twice.
    if (!shooter || subscribed) return;
    subscribedAuto = shooter->GetIsAuto();
    shooter->onRequestShoot.AddListener(this, &GunAnimatorHandler::OnRequestShoot);
    subscribedStopBt = ignoreAmmoOnShoot;
    // At most one of the two stop events is used. With ignoreAmmoOnShoot off, an automatic gun
    // listens to onStoppedShoot and a semi-automatic one to neither.
    subscribedStop = !ignoreAmmoOnShoot && subscribedAuto;
    if (subscribedStopBt) shooter->onStoppedShootBt.Add(this, &GunAnimatorHandler::StopShot);
    if (subscribedStop) shooter->onStoppedShoot.Add(this, &GunAnimatorHandler::StopShot);
    shooter->onReload.AddListener(this, &GunAnimatorHandler::AnimateReload);
    subscribed = true;
}

void GunAnimatorHandler::OnDisable() {
    GunShooter* shooter = gun.Get();
    if (!shooter || !subscribed) return;
    shooter->onRequestShoot.RemoveListener(this, &GunAnimatorHandler::OnRequestShoot);
    if (subscribedStopBt) shooter->onStoppedShootBt.Remove(this, &GunAnimatorHandler::StopShot);
    if (subscribedStop) shooter->onStoppedShoot.Remove(this, &GunAnimatorHandler::StopShot);
    shooter->onReload.RemoveListener(this, &GunAnimatorHandler::AnimateReload);
    subscribed = false;
}

void GunAnimatorHandler::OnRequestShoot() {
    // Uses the mode captured at enable, so the shot animation matches the stop subscription; a
    // mode change shows only after the next enable.
    if (subscribedAuto)
        AnimateShot();
    else
        AnimateTriggerShot();
}

void GunAnimatorHandler::AnimateShot() {
    if (engine::Animator* a = anim.Get()) a->SetBool("Atira", true);
}

void GunAnimatorHandler::StopShot() {
    if (engine::Animator* a = anim.Get()) a->SetBool("Atira", false);
}

void GunAnimatorHandler::AnimateTriggerShot() {
    // "Atira" is a trigger here but a bool in AnimateShot, so the animator's parameter has to suit
    // the gun's mode.
    if (engine::Animator* a = anim.Get()) a->SetTrigger("Atira");
}

void GunAnimatorHandler::AnimateReload() {
    if (engine::Animator* a = anim.Get()) a->SetTrigger("Reload");
}

HORDA_REFLECT_COMPONENT(GunAnimatorHandler, "GunAnimatorHandler", engine::Component) {
    type.Field("ignoreAmmoOnShoot", &GunAnimatorHandler::ignoreAmmoOnShoot);
    type.Method("AnimateShot", &GunAnimatorHandler::AnimateShot);
    type.Method("StopShot", &GunAnimatorHandler::StopShot);
    type.Method("AnimateTriggerShot", &GunAnimatorHandler::AnimateTriggerShot);
    type.Method("AnimateReload", &GunAnimatorHandler::AnimateReload);
}
