#pragma once
// Value processors of bindings and actions: "Scale(factor=1.5)",
// "ScaleVector2(x=3,y=3)", "StickDeadzone" (bounds from the input settings unless given).

#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/ControlLayout.h"
#include "engine/input/InputSettings.h"

namespace engine {

/// One processor with its parameters.
struct InputProcessor {
    enum class Kind { SCALE, SCALE_VECTOR2, STICK_DEADZONE };

    Kind kind = Kind::SCALE;
    float factor = 1.0f;        ///< SCALE
    Vector2 scale{1.0f, 1.0f};  ///< SCALE_VECTOR2
    float min = -1.0f;          ///< STICK_DEADZONE lower bound; negative means the settings' default
    float max = -1.0f;          ///< STICK_DEADZONE upper bound; negative means the settings' default

    /// Parses a processor list separated by ';' (empty text: no processors).
    static Result<std::vector<InputProcessor>> ParseList(std::string_view text);
    /// Applies every processor of `list` in order.
    static ControlValue ApplyAll(const std::vector<InputProcessor>& list, ControlValue value,
                                 const InputSettings& settings);
    /// Radial dead zone: lengths up to `min` give 0, from `max` on 1, linear between; direction kept.
    static Vector2 StickDeadzone(Vector2 value, float min, float max);

    ControlValue Apply(ControlValue value, const InputSettings& settings) const;
};

}  // namespace engine
