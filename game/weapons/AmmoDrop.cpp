/*
 * Pays rounds of one type into the player's inventory, either from a collected pickup or from a
 * direct GiveAmmo call. AmmoDrop::PickUp runs PrePickUp before paying, and AmmoDropRandom uses
 * that hook to settle the amount.
 */
#include "game/weapons/AmmoDrop.h"

#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/AmmoDropRandom.h"
#include "game/weapons/AmmoGiver.h"
#include "game/weapons/PlayerInventory.h"

void AmmoDrop::PickUp(engine::GameObject& /*picker*/) {
    // Two contacts in one step must not pay twice; the object is only removed at frame end.
    if (taken) return;
    taken = true;
    PrePickUp();
    // With no inventory the rounds are lost, because the object is destroyed either way.
    if (PlayerInventory* inventory = PlayerInventory::Singleton()) inventory->GetAmmo(type, amount);
    engine::Destroy(&gameObject());
}

void AmmoDropRandom::PrePickUp() {
    engine::Random::InitState(engine::Clock::Millisecond());
    // Replaces whatever amount was set in data. A range of 5 to 10 gives 5, 6, 7, 8 or 9.
    amount = engine::Random::Range(minAmount, maxAmount);
}

void AmmoGiver::GiveAmmo(int amount) {
    if (PlayerInventory* inventory = PlayerInventory::Singleton()) inventory->GetAmmo(type, amount);
}

HORDA_REFLECT_COMPONENT(AmmoDrop, "AmmoDrop", engine::Component) {
    type.Field("type", &AmmoDrop::type);
    type.Field("amount", &AmmoDrop::amount);
}

HORDA_REFLECT_COMPONENT(AmmoDropRandom, "AmmoDropRandom", AmmoDrop) {
    type.Field("minAmount", &AmmoDropRandom::minAmount);
    type.Field("maxAmount", &AmmoDropRandom::maxAmount);
}

HORDA_REFLECT_COMPONENT(AmmoGiver, "AmmoGiver", engine::Component) {
    type.Field("type", &AmmoGiver::type);
    type.Method("GiveAmmo", &AmmoGiver::GiveAmmo);
}
