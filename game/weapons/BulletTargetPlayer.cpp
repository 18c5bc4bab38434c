#include "game/weapons/BulletTargetPlayer.h"

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/core/DestructableObject.h"
#include "game/weapons/PlayerInventory.h"

void BulletTargetPlayer::Start() {
    // Without a player there is nowhere to go: the projectile ends where it is.
    PlayerInventory* player = PlayerInventory::Singleton();
    target = player ? player->transform().position() : transform().position();
}

void BulletTargetPlayer::Update() {
    const engine::Vector3 position = transform().position();
    if (glm::distance(position, target) <= ARRIVAL_DISTANCE) engine::Destroy(gameObject());
    transform().SetPosition(engine::Math::MoveTowards(position, target, speed * engine::Time::deltaTime()));
}

void BulletTargetPlayer::OnTriggerEnter(engine::Collider& other) {
    // One contact ends the projectile; a second one in the same step (the player and the
    // wall behind them) must not hurt or report again.
    if (gameObject().IsDestroyRequested()) return;
    engine::GameObject& touched = other.gameObject();
    if (touched.CompareTag("ShooterEnemy")) return;
    if (touched.CompareTag("Player")) {
        if (auto* health = touched.GetComponent<DestructableObject>()) health->TakeDamage(damage);
    }
    onGotDestroyed.Invoke();
    engine::Destroy(gameObject());
}

HORDA_REFLECT_COMPONENT(BulletTargetPlayer, "BulletTargetPlayer", engine::Component) {
    type.Field("speed", &BulletTargetPlayer::speed)
        .Field("damage", &BulletTargetPlayer::damage)
        .Field("onGotDestroyed", &BulletTargetPlayer::onGotDestroyed);
}
