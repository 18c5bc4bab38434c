#include "engine/effects/BounceShake.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int MAX_BOUNCES = 1000;

std::uint32_t NextSeed() {
    // Weyl sequence: distinct, never zero in practice, independent of the game's generator.
    static std::uint32_t counter = 0;
    counter += 0x9E3779B9u;
    return counter ? counter : 1u;
}

struct Xorshift {
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    /// Uniform in [-1, 1].
    float Signed() { return static_cast<float>(Next() >> 8) * (2.0f / 16777215.0f) - 1.0f; }
};

/// A random direction with its components weighted by `axes`; zero when every weight is.
Vector3 RandomDirection(Xorshift& rng, const Vector3& axes) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const Vector3 r(rng.Signed(), rng.Signed(), rng.Signed());
        const float len2 = glm::dot(r, r);
        if (len2 < 1e-4f || len2 > 1.0f) continue;  // inside the ball, so no axis is favoured
        const Vector3 w = axes * r;
        const float wl = glm::length(w);
        if (wl > 1e-6f) return w / wl;
    }
    const float al = glm::length(axes);
    return al > 1e-6f ? axes / al : Vector3(0.0f);
}

std::vector<Vector3> Bounces(Xorshift& rng, const Vector3& axes, float strength, float damping,
                             float randomness, int count) {
    std::vector<Vector3> out;
    out.reserve(static_cast<std::size_t>(count));
    Vector3 previous(0.0f);
    float amplitude = strength;
    for (int k = 0; k < count; ++k) {
        Vector3 direction = RandomDirection(rng, axes);
        if (k > 0) {
            // Mostly back the way it came, swayed by the random draw.
            const Vector3 mixed = axes * (-previous * (1.0f - randomness) + direction * randomness);
            const float len = glm::length(mixed);
            direction = len > 1e-6f ? mixed / len : -previous;
        }
        out.push_back(direction * amplitude);
        previous = direction;
        amplitude *= 1.0f - damping;
    }
    return out;
}

}  // namespace

BounceShake::BounceShake(const CameraShakeParams& params, std::uint32_t seed) : settings(params) {
    const int count = std::clamp(params.numBounces, 1, MAX_BOUNCES);
    if (params.duration > 0.0f)
        bounceTime = params.duration / static_cast<float>(count);
    else if (params.frequency > 0.0f)
        bounceTime = 1.0f / params.frequency;
    const float damping = std::clamp(params.damping, 0.0f, 1.0f);
    const float randomness = std::clamp(params.randomness, 0.0f, 1.0f);
    Xorshift rng{seed ? seed : NextSeed()};
    positionDirections =
        Bounces(rng, params.positionAxes, params.positionStrength, damping, randomness, count);
    rotationDirections =
        Bounces(rng, params.rotationAxes, params.rotationStrength, damping, randomness, count);
}

ShakeOffset BounceShake::Evaluate(float t) const {
    if (bounceTime <= 0.0f || t <= 0.0f || t >= Duration()) return {};
    const float position = t / bounceTime;
    const auto index = std::min(static_cast<std::size_t>(position), positionDirections.size() - 1);
    // Half a sine per bounce: out and back to rest, so consecutive bounces join smoothly.
    const float s = std::sin(3.14159265358979f * (position - static_cast<float>(index)));
    return {positionDirections[index] * s, rotationDirections[index] * s};
}

}  // namespace engine
