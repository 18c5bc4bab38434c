#pragma once
// Leaves a random item behind with a chance, when scene wiring calls Drop (a dying zombie).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRef.h"

class ItemDropper : public engine::Component {
public:
    /// Added to the spawn position.
    engine::Vector3 spawnOffset{0.0f, 0.0f, 0.0f};
    /// Where items appear; this object's own transform when unset.
    engine::Ref<engine::Transform> spawnPos;
    /// Candidates, drawn with equal weight.
    std::vector<engine::TemplateRef> items;
    /// Percent chance (0 to 100) that Drop creates anything.
    float dropChance = 0.0f;

    /// Reseeds from the clock's millisecond, rolls 0 to 99 against dropChance and creates one item.
    void Drop();
};
