#pragma once
// AnimationTrack: the curves a clip has for one object, the animator's own object or one
// of its descendants.

#include <string>
#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/core/Math.h"

namespace engine {

/// Keyframed local pose and active flag of one object. An empty curve leaves that
/// property alone. Rotation keys come either as Euler degrees (read linearly per angle,
/// so a key pair 0 → 360 spins a full turn) or as quaternions (read by slerp), never both.
struct AnimationTrack {
    /// Object path below the animator's object, "child/grandchild"; "" is the object itself.
    std::string path;
    std::vector<Keyframe<Vector3>> position;
    std::vector<Keyframe<Vector3>> eulerRotation;
    std::vector<Keyframe<Quaternion>> rotation;
    std::vector<Keyframe<Vector3>> scale;
    /// Held, not blended: the object is active from a true key until the next false key.
    std::vector<Keyframe<bool>> active;

    /// True when the track has a rotation curve of either kind.
    bool HasRotation() const { return !eulerRotation.empty() || !rotation.empty(); }
    /// The local rotation at `time`; only meaningful when HasRotation().
    Quaternion SampleRotation(float time) const {
        return rotation.empty() ? Math::Euler(SampleLinear(eulerRotation, time))
                                : SampleLinear(rotation, time);
    }
};

}  // namespace engine
