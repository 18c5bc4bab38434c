#pragma once
// AnimatorTransition: a move from one state (or from any state) to another, and how the
// two are crossfaded.

#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

/// Taken when every condition passes and, with an exit time, once the source state has
/// reached it. The triggers among its conditions are cleared when it is taken.
struct AnimatorTransition {
    /// Index of the destination state.
    int destination = 0;
    std::vector<AnimatorCondition> conditions;
    /// With an exit time the transition waits for the source state's normalized time:
    /// below 1 on a looping state, each cycle as it passes that fraction; otherwise from
    /// the moment it reaches `exitTime` on.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Crossfade length: seconds when `fixedDuration`, else a fraction of the source
    /// state's length. 0 switches at once.
    float duration = 0.0f;
    bool fixedDuration = true;
    /// Normalized time the destination starts from.
    float offset = 0.0f;
    /// Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

}  // namespace engine
