#pragma once
// ShakeOffset: what camera shakes add to the camera's rest pose at one moment.

#include "engine/core/Math.h"

namespace engine {

/// Displacement and turn of a shake, in the shaken object's local space. Offsets of
/// several shakes add up.
struct ShakeOffset {
    /// Local displacement, in scene units.
    Vector3 position{0.0f};
    /// Local turn as Euler degrees (x, y, z).
    Vector3 eulerDegrees{0.0f};

    /// Adds another shake's offset to this one.
    ShakeOffset& operator+=(const ShakeOffset& other) {
        position += other.position;
        eulerDegrees += other.eulerDegrees;
        return *this;
    }
};

}  // namespace engine
