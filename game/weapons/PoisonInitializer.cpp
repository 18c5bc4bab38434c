#include "game/weapons/PoisonInitializer.h"

#include <any>
#include <array>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/BulletBehaviour.h"
#include "game/weapons/IBulletInitializer.h"

void PoisonInitializer::Awake() {
    bullet = GetComponent<BulletBehaviour>();
    assert(bullet && "a PoisonInitializer sits next to a BulletBehaviour");
}

void PoisonInitializer::OnEnable() {
    // The bullet raises its collider list after its own hit damage, so the poison comes on top.
    if (bullet) bullet->onHitObj.AddListener(this, &PoisonInitializer::InitializePoison);
}

void PoisonInitializer::OnDisable() {
    if (bullet) bullet->onHitObj.RemoveListener(this, &PoisonInitializer::InitializePoison);
}

void PoisonInitializer::InitializePoison(engine::Collider* col) {
    if (!col || !bullet) return;
    auto* target = col->gameObject().GetComponent<IBulletInitializer>();
    if (!target) return;
    // Small floats sit inside std::any itself: a hit allocates nothing for this list.
    const std::array<std::any, 3> objs{timeForTick, poisonLifeTime, bullet->GetDamage()};
    target->Initialize(objs);
}

HORDA_REFLECT_COMPONENT(PoisonInitializer, "PoisonInitializer", engine::Component) {
    type.Field("timeForTick", &PoisonInitializer::timeForTick)
        .Field("poisonLifeTime", &PoisonInitializer::poisonLifeTime);
    type.Method("InitializePoison", &PoisonInitializer::InitializePoison);
}
