#pragma once
// Turns a gun's shots and reloads into its animator's "Atira" and "Reload" parameters.
// It listens only while enabled, that is while its gun is the one in hand.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}
class GunShooter;

class GunAnimatorHandler : public engine::Component {
public:
    /// Both taken from the same object when the component is created.
    engine::Ref<engine::Animator> anim;
    engine::Ref<GunShooter> gun;
    /// Stop the shooting animation only on release of the fire control, not on an empty magazine.
    bool ignoreAmmoOnShoot = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Bool "Atira" true (automatic guns).
    void AnimateShot();
    /// Bool "Atira" false.
    void StopShot();
    /// Trigger "Atira" (semi-automatic guns).
    void AnimateTriggerShot();
    /// Trigger "Reload".
    void AnimateReload();

private:
    void OnRequestShoot();

    // What OnEnable subscribed, so OnDisable takes off exactly that even if the gun's
    // mode changed in between.
    bool subscribedAuto = false;
    bool subscribedStopBt = false;
    bool subscribedStop = false;
    bool subscribed = false;
};
