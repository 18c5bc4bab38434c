#pragma once
// Makes a bullet poisonous: when the bullet next to it hits something, the object hit is
// handed the tick interval, the lifetime and the bullet's damage, if it can be poisoned.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}
class BulletBehaviour;

class PoisonInitializer : public engine::Component {
public:
    /// Seconds between two poison ticks.
    float timeForTick = 1.0f;
    /// Seconds the poison lasts.
    float poisonLifeTime = 3.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Poisons the object of `col`; nothing for a bullet that hit at once (no collider).
    void InitializePoison(engine::Collider* col);

private:
    engine::Ref<BulletBehaviour> bullet;
};
