#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when the pointer dragging the element moves.

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when the pointer dragging the element moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnDrag(const PointerEventData* eventData) = 0;
};

}  // namespace engine
