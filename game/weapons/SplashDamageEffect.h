#pragma once
// Area damage around its object, raised from editor wiring (a rocket's hit events, for
// instance). It never hurts the player: the blast stops at the first player collider it
// finds and tells its listeners instead, which is what the rocket jump hangs on.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"

class SplashDamageEffect : public engine::Component {
public:
    /// Blast radius around the object's position.
    float explosionRadius = 1.0f;
    /// Damage to each damageable collider in the blast.
    float damage = 0.0f;
    /// Raised when the blast reaches a collider tagged "Player".
    engine::Event<> onHitPlayer;
    /// Layers the blast considers.
    int mask = engine::Physics::AllLayers;

    /// The blast: damage in the engine's overlap order up to the first player collider.
    void Explode();
};
