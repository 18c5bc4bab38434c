#pragma once
// CameraShaker: sums the running shakes and moves its own object by them, so the camera
// below it shakes while the rig above it goes where the player goes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/effects/BounceShake.h"
#include "engine/render/Camera.h"

namespace engine {

/// Put it on a dedicated object between the camera rig and the camera. Its local pose when
/// no shake runs is the rest pose; while shakes run, the local pose is rest plus their sum,
/// and when the last one ends it is set back to rest exactly.
class CameraShaker : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Scales every shake this shaker plays (0 turns shaking off, for a comfort setting).
    float strengthMultiplier = 1.0f;

    /// The shaker that Shake() reaches: the one enabled most recently, or null.
    static CameraShaker* Main();
    /// Starts a bounce shake on the active shaker; false (and nothing happens) when there is none.
    static bool Shake(const CameraShakeParams& params);

    /// Adds a shake to this shaker; it starts moving at this frame's LateUpdate.
    void AddShake(BounceShake shake);
    /// Shakes still running.
    int activeShakes() const { return static_cast<int>(shakes.size()); }
    /// The summed offset applied by the last LateUpdate (zero at rest).
    const ShakeOffset& offset() const { return applied; }

private:
    void CaptureRest();
    void ApplyRest();
    /// Hands the offset to the main camera when the shaker is not above it (so did not move it),
    /// and takes it back from a camera that no longer is the one to shake.
    void ShakeView();

    std::vector<BounceShake> shakes;
    ShakeOffset applied;
    Vector3 restPosition{0.0f};
    Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<Camera> viewShaken;
};

}  // namespace engine
