#pragma once
// Keyframe<T>: one key of an animation curve, and the two ways a curve is read:
// linear between keys for poses, held from the last key for on/off flags.

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace engine {

/// A value at a time, in seconds from the start of its clip.
template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

namespace detail {
template <class T>
T Interpolate(const T& a, const T& b, float u) {
    return a + (b - a) * u;
}
inline glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float u) {
    return glm::slerp(a, b, u);
}
}  // namespace detail

/// The curve's value at `time`: linear between the two keys around it, the end keys held
/// outside them. `keys` is sorted by time and not empty.
template <class T>
T SampleLinear(const std::vector<Keyframe<T>>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // upper_bound leaves a.time <= time < b.time, so equal key times (a jump) never divide by zero.
    const auto b = std::upper_bound(keys.begin(), keys.end(), time,
                                    [](float t, const Keyframe<T>& k) { return t < k.time; });
    const auto a = b - 1;
    return detail::Interpolate(a->value, b->value, (time - a->time) / (b->time - a->time));
}

/// The value of the last key at or before `time` (the first key before it starts).
template <class T>
T SampleStep(const std::vector<Keyframe<T>>& keys, float time) {
    const auto b = std::upper_bound(keys.begin(), keys.end(), time,
                                    [](float t, const Keyframe<T>& k) { return t < k.time; });
    return b == keys.begin() ? keys.front().value : (b - 1)->value;
}

}  // namespace engine
