#pragma once
// A place the player buys something by holding the buy input while standing in it: a
// trigger volume tagged "BuySpot" with one of these on the same object. Each kind of
// spot says what the purchase does; the wallet takes the price first.

#include "engine/core/Component.h"

class BuyingSpot : public engine::Component {
public:
    /// Price of one purchase.
    int price = 0;

    int GetPrice() const { return price; }
    /// The purchase itself; called by the wallet once the price is paid.
    virtual void Buy() = 0;
};
