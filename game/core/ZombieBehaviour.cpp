/*
 * Each time it is enabled, the zombie takes the player as target and draws an offset that it keeps
 * while chasing. Chase then sends the agent to target plus offset, both from Update and from the
 * agent's path search event. OnDisable undoes that subscription and the base class's one.
 */
#include "game/core/ZombieBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/PlayerInventory.h"

namespace {

// The player is whoever carries the inventory.
engine::Transform* PlayerTransform() {
    PlayerInventory* inventory = PlayerInventory::Singleton();
    return inventory ? &inventory->transform() : nullptr;
}

}  // namespace

void ZombieBehaviour::OnEnable() {
    SetRandomDestination(PlayerTransform());
    GetMoneyOnDestroy::OnEnable();
    ai = GetComponent<engine::NavMeshAgent>();
    if (ai) ai->onPathSearch.Add(this, &ZombieBehaviour::Chase);
}

void ZombieBehaviour::OnDisable() {
    GetMoneyOnDestroy::OnDisable();
    if (ai) ai->onPathSearch.Remove(this, &ZombieBehaviour::Chase);
}

void ZombieBehaviour::Update() {
    Chase();
}

void ZombieBehaviour::SetRandomDestination(engine::Transform* t) {
    target = t;
    // Zombies drawn within the same millisecond share an offset.
    engine::Random::InitState(engine::Clock::Millisecond());
    const float x = engine::Random::Range(-1.2f, 1.2f);
    // The seed differs by one from the one for x; the same seed over the same range would give z
    // equal to x and line the offsets up on a diagonal.
    engine::Random::InitState(engine::Clock::Millisecond() + 1);
    const float z = engine::Random::Range(-1.2f, 1.2f);
    addVector = engine::Vector3(x, 0.0f, z);
}

void ZombieBehaviour::Chase() {
    engine::Transform* chased = target.Get();
    if (!chased) return;
    const engine::Vector3 goal = chased->position();
    // The walk goes to the offset point but the look goes to the target itself: goal (5, 0, 3)
    // with offset (1, 0, -0.5) walks to (6, 0, 2.5).
    if (engine::NavMeshAgent* agent = ai.Get()) agent->SetDestination(goal + addVector);
    transform().LookAt(goal, engine::Vector3(0.0f, 1.0f, 0.0f));
}

HORDA_REFLECT_COMPONENT(ZombieBehaviour, "ZombieBehaviour", GetMoneyOnDestroy) {
    type.Method("SetRandomDestination", &ZombieBehaviour::SetRandomDestination);
}
