#pragma once
// Button: raises its click list when a pointer goes down and lifts on it.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {

/// A clickable element; needs a graphic at or below it for pointers to hit.
class Button final : public Component, public IPointerClickHandler {
public:
    /// Calls made on each click, persistent (scene-wired) ones first.
    EventList<> onClick;
    /// False ignores clicks (the button still blocks the pointers that hit it).
    bool interactable = true;
    /// Tints by state. Above 1 brightens: a dark picture needs a strong factor to light up
    /// visibly, since the tint multiplies its colour.
    Vector4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 highlightedColor{1.6f, 1.6f, 1.6f, 1.0f};
    Vector4 pressedColor{0.6f, 0.6f, 0.6f, 1.0f};
    Vector4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable itself and not made inert by a canvas group above.
    bool IsInteractable() const;
    /// What the button multiplies the colour of the graphics on its object by: the colour of
    /// its state (highlighted under the pointer, pressed while held on it, disabled when it
    /// cannot be used, normal otherwise); white when the component is disabled.
    Vector4 tint() const;

    /// Clicks with the left button (or a finger) raise `onClick` while interactable.
    void OnPointerClick(const PointerEventData* eventData) override;
};

}  // namespace engine
