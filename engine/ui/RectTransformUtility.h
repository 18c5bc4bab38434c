#pragma once
// Conversions between screen points and the local space of user-interface rectangles.

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

/// Screen-to-rectangle conversions for pointer handling.
class RectTransformUtility {
public:
    /// Converts a screen point (pixels) into `rect`'s local space, relative to its pivot and
    /// before its local scale, by projecting the point along the view axis onto the
    /// rectangle's plane. `camera` is null for overlay canvases (the only kind there is,
    /// so it is not consulted). Returns false, leaving `localPoint` untouched, when the
    /// rectangle is seen edge-on or has a zero scale.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    /// True when the screen point falls inside `rect`.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace engine
