#include "game/weapons/PoisonObject.h"

#include <cassert>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/core/DestructableObject.h"

namespace {
float FloatAt(std::span<const std::any> objs, std::size_t index) {
    const float* value = index < objs.size() ? std::any_cast<float>(&objs[index]) : nullptr;
    assert(value && "the poison sends three floats");
    return value ? *value : 0.0f;
}
}  // namespace

void PoisonObject::Awake() {
    destructableObj = GetComponent<DestructableObject>();
}

void PoisonObject::Initialize(std::span<const std::any> objs) {
    // The replaced timers are dropped with their subscriptions, so they can no longer tick.
    timer = std::make_unique<Vorlan::Timer::Timer>(FloatAt(objs, 0));
    lifeTimer = std::make_unique<Vorlan::Timer::Timer>(FloatAt(objs, 1));
    damage = FloatAt(objs, 2);
    if (renderer) renderer->SetEnabled(true);
    timer->OnTimerEnd.Add(this, &PoisonObject::Damage);
    lifeTimer->OnTimerEnd.Add(this, &PoisonObject::Stop);
    initialized = true;
}

void PoisonObject::Update() {
    if (!initialized) return;
    // The tick goes first: a tick due in the frame the poison ends still lands.
    timer->Tick(engine::Time::deltaTime());
    lifeTimer->Tick(engine::Time::deltaTime());
}

void PoisonObject::Damage() {
    if (destructableObj) destructableObj->TakeDamage(damage);
    timer->Reset();
}

void PoisonObject::Stop() {
    timer->Reset();
    lifeTimer->Reset();
    if (renderer) renderer->SetEnabled(false);
    initialized = false;
}

void PoisonObject::OnDisable() {
    // Enabling again does not subscribe anew: a poisoned object that was switched off stays
    // marked as poisoned but takes no more poison until it is poisoned again.
    if (timer) timer->OnTimerEnd.Remove(this, &PoisonObject::Damage);
    if (lifeTimer) lifeTimer->OnTimerEnd.Remove(this, &PoisonObject::Stop);
}

HORDA_REFLECT_COMPONENT(PoisonObject, "PoisonObject", engine::Component) {
    type.Field("renderer", &PoisonObject::renderer);
    type.Method("Damage", &PoisonObject::Damage).Method("Stop", &PoisonObject::Stop);
}
