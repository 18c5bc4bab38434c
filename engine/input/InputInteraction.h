#pragma once
// Interactions of an action: "Press" and "Hold", with optional parameters
// ("Hold(duration=0.8,pressPoint=0.6)"). No interaction means the default button or
// value behaviour of the action's type.

#include <string_view>

#include "engine/core/Result.h"

namespace engine {

struct InputInteraction {
    enum class Kind { DEFAULT, PRESS, HOLD };

    Kind kind = Kind::DEFAULT;
    float pressPoint = -1.0f;  ///< Negative: the settings' default press point.
    float duration = -1.0f;    ///< HOLD only; negative: the settings' default hold time.

    /// Parses an interaction text; empty gives DEFAULT. One interaction per action.
    static Result<InputInteraction> Parse(std::string_view text);
};

}  // namespace engine
