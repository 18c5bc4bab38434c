#pragma once
// One pointer as a device reports it in one frame.

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

/// A pointer's state this frame: the mouse (id PointerEventData::MOUSE_POINTER_ID) or a
/// finger (its finger id, 0 and up).
struct PointerSample {
    /// PointerEventData::MOUSE_POINTER_ID or a finger id.
    int id = 0;
    /// Screen position in pixels from the lower-left corner.
    Vector2 position{0.0f};
    /// True while the button or finger is down (at the end of the frame).
    bool pressed = false;
    /// The mouse button that presses; LEFT for fingers.
    PointerEventData::InputButton button = PointerEventData::InputButton::LEFT;
    /// Went down during this frame. With `pressed` false it went down and up again within the
    /// frame: an instant click, which still presses and releases.
    bool wentDown = false;
    /// Went up during this frame. With `pressed` true it lifted and pressed again.
    bool wentUp = false;
};

}  // namespace engine
