#pragma once
// The player's health bar. Its scale is a fixed 100 hit points, not the player's maximum,
// so a raised maximum overflows the bar rather than shrinking every hit.

#include "engine/core/Ref.h"
#include "game/core/DestructableObject.h"
#include "game/ui/hud/SlidebarValuePointer.h"

class HealthSliderPointer : public SlidebarValuePointer {
public:
    /// Hit points the full bar stands for.
    static constexpr float FULL_BAR_HP = 100.0f;

    /// The player's health, taken from the inventory's object when created.
    engine::Ref<DestructableObject> playerDO;

    void Awake() override;
    void Start() override;

protected:
    /// The player's hit points / 100; 0 once the player is gone.
    float Value() override;

private:
    void FindPlayer();
};
