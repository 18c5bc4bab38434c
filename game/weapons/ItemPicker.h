#pragma once
// On the player object, beside a trigger volume: collects whatever tagged "PickUp" it touches.

#include "engine/core/Component.h"

class ItemPicker : public engine::Component {
public:
    /// Calls IPickUp::PickUp on objects tagged "PickUp", with this object as the picker.
    void OnTriggerEnter(engine::Collider& other) override;
};
