/*
 * Parses processor lists and runs values through them. ParseList turns text into records, and
 * ApplyAll passes each result to the next processor, so order matters: a dead zone before a scale
 * differs from one after it.
 */
#include "engine/input/InputProcessor.h"

#include <cmath>
#include <string>

#include "engine/input/CallSyntax.h"
#include "engine/reflect/Json.h"

namespace engine {

using detail::Bind;
using detail::ParseCall;
using detail::Trim;

Result<std::vector<InputProcessor>> InputProcessor::ParseList(std::string_view text) {
    std::vector<InputProcessor> list;
    // A trailing ';' leaves blank text and simply ends the loop.
    while (!Trim(text).empty()) {
        const std::size_t semi = text.find(';');
        auto call = ParseCall(text.substr(0, semi));
        if (!call) return Error{"processor: " + call.ErrorText()};
        InputProcessor p;
        Status bound;
        if (call.Value().name == "Scale") {
            p.kind = Kind::SCALE;
            bound = Bind(call.Value(), {{"factor", &p.factor}});
        } else if (call.Value().name == "ScaleVector2") {
            p.kind = Kind::SCALE_VECTOR2;
            bound = Bind(call.Value(), {{"x", &p.scale.x}, {"y", &p.scale.y}});
        } else if (call.Value().name == "StickDeadzone") {
            p.kind = Kind::STICK_DEADZONE;
            bound = Bind(call.Value(), {{"min", &p.min}, {"max", &p.max}});
        } else {
            return Error{"unknown processor \"" + json::Clip(call.Value().name) + "\""};
        }
        if (!bound) return Error{"processor: " + bound.ErrorText()};
        list.push_back(p);
        // Without this stop, npos + 1 would wrap to 0 and the same text would be parsed again
        // without end.
        if (semi == std::string_view::npos) break;
        text = text.substr(semi + 1);
    }
    return list;
}

Vector2 InputProcessor::StickDeadzone(Vector2 value, float min, float max) {
    const float length = glm::length(value);
    // The second test guards the division by length when min is negative.
    if (length <= min || length <= 0.0f) return {0.0f, 0.0f};
    // With bounds 0.125 and 0.925, a length of 0.525 gives 0.4 / 0.8 = 0.5. Reaching the division
    // implies min < length < max, so the divisor is positive.
    const float scaled = length >= max ? 1.0f : (length - min) / (max - min);
    return value * (scaled / length);
}

ControlValue InputProcessor::Apply(ControlValue v, const InputSettings& settings) const {
    switch (kind) {
        case Kind::SCALE:
            v.value *= factor;
            break;
        case Kind::SCALE_VECTOR2:
            // Multiplies x and y separately; a scalar lives in x, so only scale.x affects it.
            v.value *= scale;
            break;
        case Kind::STICK_DEADZONE:
            v.value = StickDeadzone(v.value, min < 0.0f ? settings.defaultDeadzoneMin : min,
                                    max < 0.0f ? settings.defaultDeadzoneMax : max);
            break;
    }
    return v;
}

ControlValue InputProcessor::ApplyAll(const std::vector<InputProcessor>& list, ControlValue value,
                                      const InputSettings& settings) {
    for (const InputProcessor& p : list) value = p.Apply(value, settings);
    return value;
}

}  // namespace engine
