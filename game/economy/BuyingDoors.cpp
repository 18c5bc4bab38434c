/*
 * Turns a paid purchase into an animator flag; removal is a separate step, DestroyGo, registered
 * by name so that wiring can call it.
 */
#include "game/economy/BuyingDoors.h"

#include "engine/core/Find.h"
#include "engine/reflect/Reflect.h"

void BuyingDoors::Awake() {
    anim = GetComponent<engine::Animator>();
}

void BuyingDoors::Buy() {
    if (engine::Animator* animator = anim.Get()) animator->SetBool("Comprou", true);
}

void BuyingDoors::DestroyGo() {
    engine::Destroy(gameObject());
}

HORDA_REFLECT_COMPONENT(BuyingDoors, "BuyingDoors", BuyingSpot) {
    type.Method("DestroyGo", &BuyingDoors::DestroyGo);
}
