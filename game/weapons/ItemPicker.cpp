/*
 * Passes each touched object tagged "PickUp" to its own IPickUp component, which decides what
 * collecting means; a tagged object without one is ignored.
 */
#include "game/weapons/ItemPicker.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/weapons/IPickUp.h"

void ItemPicker::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("PickUp")) return;
    if (IPickUp* pickUp = object.GetComponent<IPickUp>()) pickUp->PickUp(gameObject());
}

HORDA_REFLECT_COMPONENT(ItemPicker, "ItemPicker", engine::Component) {}
