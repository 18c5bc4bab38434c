/*
 * Each frame this measures the distance to the target of the root's ZombieBehaviour, copies the
 * answer into an animator bool and raises an event when reach begins. Without a behaviour or
 * target the answer is false; without an animator the event still fires.
 */
#include "game/core/ZombieAnimationHandler.h"

#include <glm/geometric.hpp>

#include "engine/reflect/Reflect.h"

void ZombieAnimationHandler::Start() {
    anim = GetComponent<engine::Animator>();
    engine::Transform* top = transform().root();
    zb = top ? top->GetComponent<ZombieBehaviour>() : nullptr;
}

void ZombieAnimationHandler::Update() {
    ZombieBehaviour* behaviour = zb.Get();
    engine::Transform* target = behaviour ? behaviour->target.Get() : nullptr;
    // Nothing to chase, nothing to reach.
    const bool inReach =
        target && glm::distance(target->position(), transform().position()) <= distanceToAttack;
    if (engine::Animator* animator = anim.Get()) animator->SetBool("isAttacking", inReach);
    if (inReach) {
        // The flag holds the event back while reach lasts: with 0.9 as reach, distances 1.2, 0.8,
        // 0.7, 1.0, 0.85 raise it at 0.8 and again at 0.85.
        if (!raiseAttackEventOnce) {
            raiseAttackEventOnce = true;
            onGoingToAttack.Invoke();
        }
    } else {
        raiseAttackEventOnce = false;
    }
}

HORDA_REFLECT_COMPONENT(ZombieAnimationHandler, "ZombieAnimationHandler", engine::Component) {
    type.Field("distanceToAttack", &ZombieAnimationHandler::distanceToAttack);
    type.Field("onGoingToAttack", &ZombieAnimationHandler::onGoingToAttack);
}
