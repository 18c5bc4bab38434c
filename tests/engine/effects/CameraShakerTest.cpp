/*
 * Checks CameraShaker inside a running scene: shakes started through the static Shake or through
 * AddShake move the shaker's transform as frames are stepped, then leave it at its rest pose. The
 * fixture builds a parented shaker and lets one idle frame pass before a test begins. Further
 * tests cover adding shakes together, switching the shaker off, pausing, and a camera that isn't
 * below the shaker. Time scale is shared between tests, so the fixture resets it.
 */
#include "engine/effects/CameraShaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

const Vector3 REST_POSITION(0.0f, 1.6f, 0.0f);
const Vector3 REST_EULER(10.0f, 0.0f, 0.0f);

// The shaker hangs below a rig that is away from the origin, so its local and world positions
// differ: local (0, 1.6, 0) is world (5, 1.6, 5). Code that wrote the offset in the wrong space
// would fail the checks.
class Shaking : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& rig = runtime.CreateGameObject("rig");
        rig.transform().SetPosition(Vector3(5.0f, 0.0f, 5.0f));
        GameObject& holder = runtime.CreateGameObject("shaker");
        holder.transform().SetParent(&rig.transform(), false);
        holder.transform().SetLocalPosition(REST_POSITION);
        holder.transform().SetLocalEulerAngles(REST_EULER);
        shaker = &holder.AddComponent<CameraShaker>();
        runtime.Step();
    }
    // The time scale is static and outlives the Runtime member, so a test that pauses would
    // otherwise freeze the ones after it.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // Position must match exactly, as it is put back rather than computed back. Rotation is
    // compared as an angle between quaternions, which leaves room for rounding in the conversion
    // from Euler angles.
    void ExpectAtRest() const {
        const Transform& t = shaker->transform();
        EXPECT_EQ(t.localPosition(), REST_POSITION);
        EXPECT_LT(Math::Angle(t.localRotation(), Math::Euler(REST_EULER)), 1e-3f);
    }

    Runtime runtime;
    CameraShaker* shaker = nullptr;
};

struct ShakeCase {
    const char* name;
    CameraShakeParams params;
};

// The remaining fields keep their defaults, so a shake built here lasts bounces / frequency
// seconds.
CameraShakeParams Params(float positionStrength, float rotationStrength, float frequency, int bounces) {
    CameraShakeParams p;
    p.positionStrength = positionStrength;
    p.rotationStrength = rotationStrength;
    p.frequency = frequency;
    p.numBounces = bounces;
    return p;
}

class ShakeThenRest : public Shaking, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeThenRest, MovesTheCameraThenReturnsItToRestWhenTheShakeEnds) {
    const CameraShakeParams& p = GetParam().params;
    ASSERT_TRUE(CameraShaker::Shake(p));
    // Only its length is read, and that comes from the parameters, so the seed doesn't matter.
    const BounceShake reference(p, 1u);
    // The number of the frame on which the shake ends, at 60 frames a second. Footstep lasts 5 /
    // 22 = 0.227 s or 13.6 frames, which rounds up to 14: the loop checks frames 1 to 13 and the
    // step after it finishes the shake.
    const int frames = static_cast<int>(std::ceil(reference.Duration() * 60.0f));

    float firstHalf = 0.0f;
    float lastHalf = 0.0f;
    for (int frame = 1; frame < frames; ++frame) {
        runtime.Step();
        ASSERT_EQ(shaker->activeShakes(), 1) << frame;
        // Adds metres and degrees together, which is only good for comparing sizes, but keeps the
        // sum above zero for shakes that have just one of the two.
        const float size =
            glm::length(shaker->offset().position) + glm::length(shaker->offset().eulerDegrees);
        float& half = frame < frames / 2 ? firstHalf : lastHalf;
        half = std::max(half, size);
        // What is applied is the rest pose plus the offset, in the parent's space.
        EXPECT_EQ(shaker->transform().localPosition(), REST_POSITION + shaker->offset().position);
    }
    EXPECT_GT(firstHalf, 0.0f);
    EXPECT_LT(lastHalf, firstHalf);  // it dies down

    runtime.Step();
    EXPECT_EQ(shaker->activeShakes(), 0);
    EXPECT_EQ(shaker->offset().position, Vector3(0.0f));
    ExpectAtRest();
    runtime.Run(3);
    ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShakeThenRest,
                         // Durations fall between frames, so the last shaking frame is never in doubt.
                         ::testing::Values(ShakeCase{"Footstep", Params(0.05f, 1.0f, 22.0f, 5)},
                                           ShakeCase{"Smash", Params(0.4f, 4.0f, 7.0f, 6)},
                                           ShakeCase{"PositionOnly", Params(0.2f, 0.0f, 9.0f, 4)},
                                           ShakeCase{"RotationOnly", Params(0.0f, 3.0f, 11.0f, 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shaking, ShakesAddUpAndScaleWithTheMultiplier) {
    GameObject& other = runtime.CreateGameObject("second");
    CameraShaker& twice = other.AddComponent<CameraShaker>();
    CameraShakeParams p = Params(0.1f, 2.0f, 5.0f, 3);
    shaker->AddShake(BounceShake(p, 42u));
    twice.AddShake(BounceShake(p, 42u));
    // The same seed makes both shakes identical, so their sum is exactly twice the single one;
    // different seeds could partly cancel out.
    twice.AddShake(BounceShake(p, 42u));
    for (int frame = 0; frame < 10; ++frame) {
        runtime.Step();
        EXPECT_NEAR(glm::length(twice.offset().position - 2.0f * shaker->offset().position), 0.0f, 1e-5f);
    }
    twice.strengthMultiplier = 0.0f;
    runtime.Step();
    EXPECT_EQ(twice.transform().localPosition(), Vector3(0.0f));
}

TEST_F(Shaking, WithoutAnActiveShakerShakeDoesNothing) {
    shaker->SetEnabled(false);
    EXPECT_EQ(CameraShaker::Main(), nullptr);
    // Shake reports false when there is no main shaker, so callers needn't check Main() first.
    EXPECT_FALSE(CameraShaker::Shake(CameraShakeParams{}));
    shaker->SetEnabled(true);
    EXPECT_EQ(CameraShaker::Main(), shaker);
}

TEST_F(Shaking, SwitchingOffMidShakeLeavesTheCameraAtRest) {
    ASSERT_TRUE(CameraShaker::Shake(Params(0.5f, 5.0f, 2.0f, 4)));
    runtime.Run(5);
    // Makes sure the camera is really displaced, or the rest check below would pass without
    // anything being restored.
    ASSERT_NE(shaker->transform().localPosition(), REST_POSITION);
    shaker->gameObject().SetActive(false);
    // No frame is stepped after the deactivation: the shakes are dropped and the pose restored at
    // once, since an inactive object gets no later update to do it in.
    EXPECT_EQ(shaker->activeShakes(), 0);
    ExpectAtRest();
}

TEST_F(Shaking, APausedGameHoldsTheShake) {
    ASSERT_TRUE(CameraShaker::Shake(Params(0.5f, 5.0f, 2.0f, 4)));
    runtime.Run(5);
    const Vector3 held = shaker->transform().localPosition();
    Time::SetTimeScale(0.0f);
    runtime.Run(30);
    // The unchanged position is what proves the pause. The shake lasts 2 s and 35 frames are only
    // 0.58 s, so it would still be active if time had gone on.
    EXPECT_EQ(shaker->transform().localPosition(), held);
    EXPECT_EQ(shaker->activeShakes(), 1);
}

TEST_F(Shaking, TheRestPoseIsWhereverTheObjectWasWhenIdle) {
    const Vector3 moved(0.0f, 1.2f, 0.3f);
    shaker->transform().SetLocalPosition(moved);
    ASSERT_TRUE(CameraShaker::Shake(Params(0.1f, 0.0f, 30.0f, 3)));
    // The shake lasts 3 / 30 = 0.1 s, or 6 frames, so 12 are plenty for it to end. The object must
    // return to the moved position, not to the one it had in SetUp.
    runtime.Run(12);
    EXPECT_EQ(shaker->activeShakes(), 0);
    EXPECT_EQ(shaker->transform().localPosition(), moved);
}

TEST_F(Shaking, ACameraElsewhereHasItsViewShakenButNotItsRays) {
    Camera& eye = runtime.CreateGameObject("eye").AddComponent<Camera>();
    const Matrix4 still = eye.cameraToWorldMatrix();
    ASSERT_TRUE(CameraShaker::Shake(Params(0.5f, 5.0f, 2.0f, 4)));
    runtime.Run(5);
    ASSERT_GT(shaker->activeShakes(), 0);
    // The camera's own matrix stays still, while the view matrix carries the shake on top of it.
    EXPECT_EQ(eye.cameraToWorldMatrix(), still);
    EXPECT_NE(eye.viewToWorldMatrix(), still);
    // Below the shaker the camera moves with it; its view is its own.
    eye.transform().SetParent(&shaker->transform(), false);
    // As a child of the shaker the camera already inherits the movement through its transform, so
    // adding the offset to the view as well would shake it twice.
    runtime.Step();
    ASSERT_GT(shaker->activeShakes(), 0);
    EXPECT_EQ(eye.viewToWorldMatrix(), eye.cameraToWorldMatrix());
    eye.transform().SetParent(nullptr, true);
    runtime.Step();
    ASSERT_NE(eye.viewToWorldMatrix(), eye.cameraToWorldMatrix());
    shaker->SetEnabled(false);
    // Checked without a step in between: disabling the shaker takes effect on the view
    // immediately.
    EXPECT_EQ(eye.viewToWorldMatrix(), eye.cameraToWorldMatrix());
}

TEST(CameraShakerData, RegistersItsFieldsAndTheParameterRecord) {
    const TypeInfo* params = TypeRegistry::Instance().Find("CameraShakeParams");
    ASSERT_NE(params, nullptr);
    for (const char* field : {"positionStrength", "rotationStrength", "positionAxes", "rotationAxes",
                              "frequency", "numBounces", "duration", "damping", "randomness"})
        EXPECT_NE(params->FindField(field), nullptr) << field;
    const TypeInfo* shaker = TypeRegistry::Instance().Find("CameraShaker");
    ASSERT_NE(shaker, nullptr);
    EXPECT_NE(shaker->FindField("strengthMultiplier"), nullptr);
}

}  // namespace
}  // namespace engine
