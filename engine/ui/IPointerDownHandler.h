#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when a pointer goes down on the element.

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when a pointer goes down on the element.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnPointerDown(const PointerEventData* eventData) = 0;
};

}  // namespace engine
