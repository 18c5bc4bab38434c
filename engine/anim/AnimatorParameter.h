#pragma once
// AnimatorParameter: a named value of a controller that game code sets and transitions test.

#include <string>

namespace engine {

/// Kind of an animator parameter. A trigger is a bool that the transition using it clears.
enum class AnimatorParameterType { FLOAT, INT, BOOL, TRIGGER };

/// One parameter as declared by the controller, with the value an animator starts from.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::FLOAT;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    /// Start value of a bool; triggers always start cleared.
    bool defaultBool = false;
};

}  // namespace engine
