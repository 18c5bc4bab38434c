#pragma once
// Button: raises its click list when a pointer goes down and lifts on it.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {

/// A clickable element; needs a graphic at or below it for pointers to hit.
class Button final : public Component, public IPointerClickHandler {
public:
    /// Calls made on each click, persistent (scene-wired) ones first.
    EventList<> onClick;
    /// False ignores clicks (the button still blocks the pointers that hit it).
    bool interactable = true;

    /// Interactable itself and not made inert by a canvas group above.
    bool IsInteractable() const;
    /// What the button multiplies the colour of the graphics on its object by: lighter under
    /// the pointer, darker while pressed, faded when it cannot be used; white when disabled.
    Vector4 tint() const;

    /// Clicks with the left button (or a finger) raise `onClick` while interactable.
    void OnPointerClick(const PointerEventData* eventData) override;
};

}  // namespace engine
