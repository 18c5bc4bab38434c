#include "game/ui/hud/HealthSliderPointer.h"

#include "engine/reflect/Reflect.h"
#include "game/weapons/PlayerInventory.h"

void HealthSliderPointer::Awake() {
    SlidebarValuePointer::Awake();
    FindPlayer();
}

void HealthSliderPointer::Start() {
    // The HUD may be built before the player in the scene; by the first frame both exist.
    if (!playerDO) FindPlayer();
}

void HealthSliderPointer::FindPlayer() {
    if (PlayerInventory* inventory = PlayerInventory::Singleton())
        playerDO = inventory->gameObject().GetComponent<DestructableObject>();
}

float HealthSliderPointer::Value() {
    const DestructableObject* health = playerDO.Get();
    return health ? health->GetHp() / FULL_BAR_HP : 0.0f;
}

HORDA_REFLECT_COMPONENT(HealthSliderPointer, "HealthSliderPointer", engine::Component) {
    type.Field("playerDO", &HealthSliderPointer::playerDO);
}
