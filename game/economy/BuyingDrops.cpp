#include "game/economy/BuyingDrops.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

void BuyingDrops::Buy() {
    // Without a spawn point the drop appears at the spot itself rather than being lost
    // after the player has paid for it.
    const engine::Transform* at = spawnPoint ? spawnPoint.Get() : &transform();
    engine::Instantiate(drop, at->position(), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    onBought.Invoke();
}

HORDA_REFLECT_COMPONENT(BuyingDrops, "BuyingDrops", BuyingSpot) {
    type.Field("spawnPoint", &BuyingDrops::spawnPoint);
    type.Field("drop", &BuyingDrops::drop);
    type.Field("onBought", &BuyingDrops::onBought);
}
