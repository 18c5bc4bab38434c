#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when a pointer goes down and lifts on the same element.

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when a pointer goes down and lifts on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnPointerClick(const PointerEventData* eventData) = 0;
};

}  // namespace engine
