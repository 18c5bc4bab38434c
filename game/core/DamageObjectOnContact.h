#pragma once
// A damage object that hurts what its body runs into, filtered by the other object's tag.

#include <string>
#include <vector>

#include "engine/core/EventList.h"
#include "game/core/DamageObject.h"

class DamageObjectOnContact : public DamageObject {
public:
    /// Remove this object after any collision, whatever it hit.
    bool destroyAfterCollision = false;
    /// Tags of the objects that may be damaged; empty damages nothing.
    std::vector<std::string> tags;
    /// Raised on every collision, whatever the tag.
    engine::EventList<> onCollided;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
