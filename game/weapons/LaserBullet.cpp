/*
 * Keeps a beam stretched to whatever lies ahead and damages what is around its end at fixed
 * intervals. ChangeSize stores the end point in damagePos, and the timer's end event calls
 * CheckForDamage, which reads it. The beam lives until the fire control is released, when
 * RestockAmmo returns a round and destroys it.
 */
#include "game/weapons/LaserBullet.h"

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/effects/VolumetricLine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "game/core/DestructableObject.h"
#include "game/player/InputManager.h"
#include "game/weapons/BULLETTYPE.h"
#include "game/weapons/PlayerInventory.h"

void LaserBullet::Awake() {
    vlb = GetComponent<engine::VolumetricLine>();
    // Made here because OnEnable, OnDisable and Update use the timer unchecked. It takes the
    // interval once, so a later change to timeForDamaging does not reach it.
    damageTimer.emplace(timeForDamaging);
}

void LaserBullet::OnEnable() {
    damageTimer->OnTimerEnd.Add(this, &LaserBullet::CheckForDamage);
}

void LaserBullet::OnDisable() {
    damageTimer->OnTimerEnd.Remove(this, &LaserBullet::CheckForDamage);
}

void LaserBullet::Initialize(float newDamage, engine::Transform* parent) {
    damage = newDamage;
    transform().SetParent(parent, true);
}

void LaserBullet::Update() {
    // The beam is measured before the timer ticks, so a pulse raised by this tick hits this
    // frame's end point, not the last one's.
    RestockAmmo();
    ChangeSize();
    damageTimer->Tick(engine::Time::deltaTime());
}

// The round goes to the reserve, not back into the gun's magazine that the launch counted down.
void LaserBullet::RestockAmmo() {
    InputManager* input = InputManager::Singleton();
    if (!input || !input->GetShootUp()) return;
    // Every beam alive gives its round back, whatever gun fired it.
    if (PlayerInventory* inventory = PlayerInventory::Singleton()) inventory->GetAmmo(BULLETTYPE::wonder, 1);
    // The beam still stretches and pulses this frame; it goes at the end of the frame.
    engine::Destroy(gameObject());
}

void LaserBullet::ChangeSize() {
    const engine::Vector3 origin = transform().position();
    const engine::Vector3 direction = transform().forward();
    engine::RaycastHit hit;
    float length = MISS_LENGTH;
    // A surface 12 units ahead gives length 12 and puts damagePos on it; one 600 units ahead is
    // past the ray, so the beam is drawn 999 long and damagePos lies beyond that surface.
    if (engine::Physics::Raycast(origin, direction, hit, RAY_LENGTH)) {
        damagePos = hit.point;
        length = glm::distance(origin, hit.point);
    } else {
        damagePos = origin + direction * MISS_LENGTH;
    }
    if (effect) effect->transform().SetPosition(damagePos);
    if (vlb) vlb->SetStartPoint(engine::Vector3(0.0f, 0.0f, length));
}

void LaserBullet::CheckForDamage() {
    // One hit per collider in the sphere: a zombie with a head and a body collider pays twice.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(damagePos, radiusDetection, DAMAGE_MASK))
        if (auto* health = collider->gameObject().GetComponent<DestructableObject>())
            health->TakeDamage(damage);
    // Restarts the interval, so the next pulse comes a full timeForDamaging later.
    damageTimer->Reset();
}

HORDA_REFLECT_COMPONENT(LaserBullet, "LaserBullet", engine::Component) {
    type.Field("timeForDamaging", &LaserBullet::timeForDamaging)
        .Field("radiusDetection", &LaserBullet::radiusDetection)
        .Field("effect", &LaserBullet::effect)
        .Field("damage", &LaserBullet::damage);
    type.Method("RestockAmmo", &LaserBullet::RestockAmmo)
        .Method("ChangeSize", &LaserBullet::ChangeSize)
        .Method("CheckForDamage", &LaserBullet::CheckForDamage);
}
