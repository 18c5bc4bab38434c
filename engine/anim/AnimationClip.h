#pragma once
// AnimationClip: a data asset of keyframed curves and events, loaded from JSON.
//
// {
//   "length": 1.0,            seconds; defaults to the last key or event time
//   "loop": true,             default false; a state may override it
//   "tracks": [ { "path": "arm/hand",
//                 "position": [ {"time": 0, "value": [0, 0, 0]}, ... ],
//                 "rotation": [ {"time": 0, "value": [0, 90, 0]} ],        Euler degrees, or
//                             [ {"time": 0, "value": [0, 0, 0, 1]} ],      quaternion x, y, z, w
//                 "scale":    [ {"time": 0, "value": [1, 1, 1]} ],
//                 "active":   [ {"time": 0, "value": true} ] } ],
//   "events": [ {"time": 0.4, "function": "Attack", "argument": 1} ]       int, float or string
// }

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationTrack.h"
#include "engine/core/Result.h"

namespace engine {

/// Curves and events over `length` seconds. Shared read-only between animators once loaded.
struct AnimationClip {
    /// Seconds of one cycle; above 0.
    float length = 1.0f;
    /// Whether the clip wraps around; a state's own "loop" overrides it.
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    /// Sorted by time; events at the same time keep their order in the file.
    std::vector<AnimationEvent> events;

    /// Parses the JSON text of a clip. `fileName` only labels the error text, which also
    /// gives the JSON path of what is wrong.
    static Result<std::shared_ptr<const AnimationClip>> Parse(std::string_view jsonText,
                                                              std::string_view fileName);
};

}  // namespace engine
