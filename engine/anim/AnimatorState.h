#pragma once
// AnimatorState: one state of a controller's layer, playing one clip.

#include <string>
#include <vector>

#include "engine/anim/AnimatorTransition.h"

namespace engine {

/// A named state. Without a clip it holds no pose and lasts 1 second per cycle.
struct AnimatorState {
    std::string name;
    /// Index into the controller's clips, or -1 for an empty state.
    int clip = -1;
    /// Playback rate; 1 plays the clip in its own length.
    float speed = 1.0f;
    /// Whether the clip wraps; taken from the clip unless the state says otherwise.
    bool loop = false;
    /// Tested in order after the controller's any-state transitions; the first that passes wins.
    std::vector<AnimatorTransition> transitions;
};

}  // namespace engine
