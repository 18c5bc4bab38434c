#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when a pointer comes over the element or one of its children.

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when a pointer comes over the element or one of its children.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnPointerEnter(const PointerEventData* eventData) = 0;
};

}  // namespace engine
