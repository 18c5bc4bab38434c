#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when the pointer dragging the element lifts.

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when the pointer dragging the element lifts.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnEndDrag(const PointerEventData* eventData) = 0;
};

}  // namespace engine
