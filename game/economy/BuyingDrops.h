#pragma once
// A supply drop: every purchase creates a fresh object from the drop template at the
// spawn point. It can be bought again and again while the player stays in the spot.

#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRef.h"
#include "game/economy/BuyingSpot.h"

class BuyingDrops : public BuyingSpot {
public:
    /// Where the drop appears.
    engine::Ref<engine::Transform> spawnPoint;
    /// What is created on each purchase.
    engine::TemplateRef drop;
    /// Raised after the drop was created.
    engine::EventList<> onBought;

    /// Creates the drop at the spawn point with no rotation, then raises onBought.
    void Buy() override;
};
