#pragma once
// An axis-aligned rectangle: the position of its lower-left corner and its size.
// Screen rectangles are in pixels with (0, 0) at the lower-left of the screen.

#include "engine/core/Math.h"

namespace engine {

/// Axis-aligned rectangle (x, y is the minimum corner). A negative size is kept as given.
struct Rect {
    /// Minimum corner.
    float x = 0.0f;
    float y = 0.0f;
    /// Extent along x and y.
    float width = 0.0f;
    float height = 0.0f;

    /// Edges.
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// Corners, size and centre as vectors.
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// True when `point` lies inside or on the border.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    /// Exact comparison of corner and size.
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
