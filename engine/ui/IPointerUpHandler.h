#pragma once
// Pointer handler interface: components implement it (alongside Component) to be told
// when the pointer that went down on the element lifts (wherever it is then).

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when the pointer that went down on the element lifts (wherever it is
/// then).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Called by the event system with that pointer's data (never null from there).
    virtual void OnPointerUp(const PointerEventData* eventData) = 0;
};

}  // namespace engine
