#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when a pointer leaves the element and its children.

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when a pointer leaves the element and its children.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnPointerExit(const PointerEventData* eventData) = 0;
};

}  // namespace engine
