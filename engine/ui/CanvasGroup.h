#pragma once
// CanvasGroup: opacity and pointer rules for an element and everything below it, so a
// whole panel can fade, go inert or let pointers through with one switch.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// Group settings applying to this object and its descendants.
class CanvasGroup final : public Component {
public:
    /// Opacity multiplier, 0 to 1, combined with the groups above.
    float alpha = 1.0f;
    /// False makes the buttons and sliders below ignore pointers (they still block them).
    bool interactable = true;
    /// False lets pointers pass through the elements below as if they were not there.
    bool blocksRaycasts = true;
    /// True stops the groups above from affecting this one and below.
    bool ignoreParentGroups = false;

    /// Product of the alphas of the enabled groups on `object` and above.
    static float GroupAlpha(const GameObject& object);
    /// False when an enabled group on `object` or above is not interactable.
    static bool GroupsAllowInteraction(const GameObject& object);
    /// False when an enabled group on `object` or above does not block raycasts.
    static bool GroupsAllowRaycasts(const GameObject& object);
};

}  // namespace engine
