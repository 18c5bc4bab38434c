/*
 * Turns a blast that reaches the player into an impulse on the player's rigid body. Awake finds
 * the SplashDamageEffect beside it, OnEnable and OnDisable add and remove the listener, and the
 * blast's onHitPlayer then runs DoOnHitPlayer.
 */
#include "game/weapons/RocketJumpBullet.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/PlayerInventory.h"
#include "game/weapons/SplashDamageEffect.h"

void RocketJumpBullet::Awake() {
    splash = GetComponent<SplashDamageEffect>();
    assert(splash && "a RocketJumpBullet sits next to a SplashDamageEffect");
}

void RocketJumpBullet::OnEnable() {
    if (splash) splash->onHitPlayer.Add(this, &RocketJumpBullet::DoOnHitPlayer);
}

void RocketJumpBullet::OnDisable() {
    if (splash) splash->onHitPlayer.Remove(this, &RocketJumpBullet::DoOnHitPlayer);
}

void RocketJumpBullet::DoOnHitPlayer() {
    PlayerInventory* player = PlayerInventory::Singleton();
    engine::Rigidbody* body = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
    assert(body && "the player object carries a rigid body");
    if (!body) return;
    // Explode returns at its first player collider, so one blast gives one push. For a rocket
    // facing straight down, the minus sign makes the push point straight up.
    body->AddForce(force * -transform().forward(), engine::ForceMode::Impulse);
}

HORDA_REFLECT_COMPONENT(RocketJumpBullet, "RocketJumpBullet", engine::Component) {
    type.Field("force", &RocketJumpBullet::force);
    type.Method("DoOnHitPlayer", &RocketJumpBullet::DoOnHitPlayer);
}
