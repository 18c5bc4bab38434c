#pragma once
// The player's purse for the current run. Kill rewards are paid into it; standing in a
// buying spot and completing the held buy input spends it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/BuyingSpot.h"

namespace engine {
class Collider;
}
class InputManager;

class Wallet : public engine::Component {
public:
    /// Current money; the scene sets the starting amount.
    int money = 0;
    /// The buying spot the player stands in, or none.
    engine::Ref<BuyingSpot> b;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Hides the buy tip while the player is in no (live) buying spot.
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    int GetMoney() const { return money; }
    /// Adds money to the purse and shows the new amount.
    void GetMoney(int amount);
    /// The purchase attempt at the current spot: pays the price if the purse holds it,
    /// then performs the purchase and rings the till. Without enough money nothing happens.
    void Buy();

private:
    void SubscribeBuy();

    /// The input manager Buy was subscribed to, so it is removed from the same one.
    engine::Ref<InputManager> subscribedInput;
};
