/*
 * Registers the price and the purchase call that the kinds of spot share.
 */
#include "game/economy/BuyingSpot.h"

#include "engine/reflect/Reflect.h"

HORDA_REFLECT_COMPONENT(BuyingSpot, "BuyingSpot", engine::Component) {
    type.Field("price", &BuyingSpot::price);
    type.Method("Buy", &BuyingSpot::Buy);
}
