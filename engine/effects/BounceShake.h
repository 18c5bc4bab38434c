#pragma once
// BounceShake: one running camera shake, built from its parameters and evaluated over time.

#include <cstdint>
#include <vector>

#include "engine/effects/CameraShakeParams.h"
#include "engine/effects/ShakeOffset.h"

namespace engine {

/// Its bounce directions are drawn once, at creation, from a generator of its own, so a
/// shake never disturbs the shared game random sequence. The offset is zero at time 0, at
/// the end of each bounce and from Duration() on.
class BounceShake {
public:
    /// `seed` 0 takes the next seed of a process-wide counter; any other value replays.
    explicit BounceShake(const CameraShakeParams& params, std::uint32_t seed = 0);

    /// The offset `time` seconds after the start (pure; any time may be asked).
    ShakeOffset Evaluate(float time) const;
    /// Moves the shake on by `deltaTime` seconds.
    void Update(float deltaTime) { elapsed += deltaTime > 0.0f ? deltaTime : 0.0f; }
    /// The offset at the current time.
    ShakeOffset Current() const { return Evaluate(elapsed); }
    /// Seconds since the start.
    float time() const { return elapsed; }
    /// Seconds from start to rest.
    float Duration() const { return bounceTime * static_cast<float>(positionDirections.size()); }
    /// True once the shake has come to rest for good.
    bool IsFinished() const { return elapsed >= Duration(); }
    /// The settings it was built from.
    const CameraShakeParams& params() const { return settings; }

private:
    CameraShakeParams settings;
    float bounceTime = 0.0f;                  // seconds per bounce
    std::vector<Vector3> positionDirections;  // per bounce, axes and decay applied
    std::vector<Vector3> rotationDirections;
    float elapsed = 0.0f;
};

}  // namespace engine
