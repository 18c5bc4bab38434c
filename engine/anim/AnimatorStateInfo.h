#pragma once
// AnimatorStateInfo: what an animator reports about the state it plays.

#include <string_view>

namespace engine {

/// A snapshot of one state of an animator, taken when asked for; read it in the current call.
struct AnimatorStateInfo {
    /// The state's name; empty when the animator plays nothing. Points into the controller,
    /// so it stays valid while the animator keeps that controller.
    std::string_view name;
    /// Cycles played: passes 1 at the end of the first cycle and keeps growing, on looping
    /// and non-looping states alike (a non-looping clip holds its last pose meanwhile).
    float normalizedTime = 0.0f;
    /// Seconds one cycle takes at the state's speed (the clip's length over |speed|).
    float length = 0.0f;
    /// The state's own playback rate.
    float speed = 1.0f;
    /// The animator's speed multiplier.
    float speedMultiplier = 1.0f;
    bool loop = false;

    /// True when this is the state named `stateName`.
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace engine
