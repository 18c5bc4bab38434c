#pragma once
// AnimatorCondition: one test on a parameter that a transition needs to pass.

namespace engine {

/// IF / IF_NOT test bools and triggers; the comparisons test floats and ints against a threshold.
enum class AnimatorConditionMode { IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL };

/// A parameter test, bound to the controller's parameter index when the controller loads.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::IF;
    /// Index into the controller's parameters.
    int parameter = 0;
    float threshold = 0.0f;
};

}  // namespace engine
