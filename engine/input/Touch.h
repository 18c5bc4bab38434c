#pragma once
// One finger on the touchscreen, as the input system reports it for the current frame.

#include "engine/core/Math.h"

namespace engine {

/// Where a finger is in its life, for the current frame.
enum class TouchPhase {
    BEGAN,       ///< Went down this frame.
    MOVED,       ///< Moved this frame.
    STATIONARY,  ///< Down and did not move this frame.
    ENDED,       ///< Lifted this frame; the touch is gone next frame.
    CANCELED,    ///< Taken away by the system this frame; gone next frame.
};

/// A finger. Positions are screen pixels with the origin at the bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    /// Movement during this frame, in pixels.
    Vector2 deltaPosition{0.0f, 0.0f};
    TouchPhase phase = TouchPhase::BEGAN;
    /// Went down during this frame, also when it lifted again before the frame ended (phase ENDED).
    bool beganThisFrame = false;
};

}  // namespace engine
