#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when the pointer that pressed the element starts to drag.

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when the pointer that pressed the element starts to drag.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnBeginDrag(const PointerEventData* eventData) = 0;
};

}  // namespace engine
