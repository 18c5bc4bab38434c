#pragma once
// Something the player collects by touching it: ammunition on the ground, gems. The
// player's ItemPicker calls it for objects tagged "PickUp".

namespace engine {
class GameObject;
}

class IPickUp {
public:
    virtual ~IPickUp() = default;
    /// `picker` is the object that touched the pickup (the player).
    virtual void PickUp(engine::GameObject& picker) = 0;
};
