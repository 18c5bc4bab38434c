#pragma once
// AnimationEvent: a marked moment of a clip at which the animator calls an operation,
// by name, on the components of its own object.

#include <string>

namespace engine {

/// Which argument an animation event passes to the operation it calls.
enum class AnimationEventArgument { NONE, INT, FLOAT, STRING };

/// One event of a clip. It fires once each time the playing state's time passes `time`
/// (once per cycle on a looping state).
struct AnimationEvent {
    /// Seconds from the start of the clip, within [0, length].
    float time = 0.0f;
    /// Name of the operation called on the components of the animator's object.
    std::string function;
    /// Which of the values below is passed; NONE calls an operation without argument.
    AnimationEventArgument argument = AnimationEventArgument::NONE;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

}  // namespace engine
