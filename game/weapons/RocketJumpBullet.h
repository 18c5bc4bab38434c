#pragma once
// The rocket jump: when the blast of its own object reaches the player, the player's body
// is pushed against the direction the rocket was fired in (a rocket kept the muzzle's
// rotation), so a shot at the ground under one's feet throws one up.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SplashDamageEffect;

class RocketJumpBullet : public engine::Component {
public:
    /// The blast it listens to: the one on the same object.
    engine::Ref<SplashDamageEffect> splash;
    /// Size of the impulse given to the player.
    float force = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The push on the player's rigid body.
    void DoOnHitPlayer();
};
