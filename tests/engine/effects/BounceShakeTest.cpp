/*
 * Checks the curve of a single BounceShake by sampling it at chosen times, without a Runtime or a
 * camera. Evaluate is asked directly for the offset at a given time, while the last test drives
 * the shake's own clock through Update. The parameterized suite runs the same shape checks over
 * several settings; the other tests cover direction, seeding and the clock. Fixed seeds make a
 * failure repeatable, except where unseeded shakes are compared on purpose.
 */
#include "engine/effects/BounceShake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// The duration is the expected result, written out by hand and compared with what the shake works
// out from params.
struct ShakeCase {
    const char* name;
    CameraShakeParams params;
    float duration;
};

// Starts from the default parameters and lets the callback change a few, so a case states only
// what differs. It takes a plain function pointer, so the lambdas passed in can't capture
// anything.
CameraShakeParams Params(void (*edit)(CameraShakeParams&)) {
    CameraShakeParams p;
    edit(p);
    return p;
}

class BounceShape : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(BounceShape, BouncesOutAndBackWeakerEachTimeAndEndsAtRest) {
    const ShakeCase& c = GetParam();
    const CameraShakeParams& p = c.params;
    const BounceShake shake(p, 12345u);
    // Bounces divided by frequency, as in 8 / 4 = 2 s, unless the parameters set a duration of
    // their own. It is an ASSERT because the sample times below are derived from this length.
    ASSERT_NEAR(shake.Duration(), c.duration, 1e-5f);

    const int bounces = p.numBounces;
    const float each = c.duration / static_cast<float>(bounces);
    float strength = 1.0f;
    for (int k = 0; k < bounces; ++k) {
        // Rest at each bounce's edges, the bounce's full strength at its middle.
        const ShakeOffset edge = shake.Evaluate(each * static_cast<float>(k));
        EXPECT_NEAR(glm::length(edge.position), 0.0f, 1e-4f) << "bounce " << k;
        const ShakeOffset peak = shake.Evaluate(each * (static_cast<float>(k) + 0.5f));
        // The length is checked rather than the direction, which depends on the seed. It equals
        // the full strength even when only one axis has weight, so the weights steer the movement
        // without shrinking it.
        EXPECT_NEAR(glm::length(peak.position), p.positionStrength * strength, 1e-4f) << "bounce " << k;
        EXPECT_NEAR(glm::length(peak.eulerDegrees), p.rotationStrength * strength, 1e-3f) << "bounce " << k;
        // Only the weighted axes move.
        for (int axis = 0; axis < 3; ++axis) {
            if (p.positionAxes[axis] == 0.0f) {
                EXPECT_EQ(peak.position[axis], 0.0f);
            }
            if (p.rotationAxes[axis] == 0.0f) {
                EXPECT_EQ(peak.eulerDegrees[axis], 0.0f);
            }
        }
        // Damping removes a share of what is left, so strength falls geometrically: with 0.8 the
        // peaks are 1, 0.2, 0.04, 0.008 and 0.0016 of the full strength.
        strength *= 1.0f - p.damping;
    }
    // The end itself already counts as over, and a time before the start gives no offset either.
    // Both must be exactly zero, so a finished shake leaves no residue in the pose.
    for (float t : {shake.Duration(), c.duration + 0.001f, c.duration * 3.0f, -1.0f}) {
        const ShakeOffset after = shake.Evaluate(t);
        EXPECT_EQ(after.position, Vector3(0.0f)) << t;
        EXPECT_EQ(after.eulerDegrees, Vector3(0.0f)) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, BounceShape,
                         ::testing::Values(ShakeCase{"Defaults", CameraShakeParams{}, 5.0f / 25.0f},
                                           ShakeCase{"SlowAndLong", Params([](CameraShakeParams& p) {
                                                         p.frequency = 4.0f;
                                                         p.numBounces = 8;
                                                         p.positionStrength = 0.3f;
                                                     }),
                                                     2.0f},
                                           ShakeCase{"FixedDuration", Params([](CameraShakeParams& p) {
                                                         // The set duration wins over bounces divided by
                                                         // frequency, which would be 3 / 25 = 0.12 s; the
                                                         // three bounces stretch to 0.3 s each.
                                                         p.duration = 0.9f;
                                                         p.numBounces = 3;
                                                         p.damping = 0.0f;
                                                     }),
                                                     0.9f},
                                           ShakeCase{"SideToSideOnly", Params([](CameraShakeParams& p) {
                                                         p.positionAxes = Vector3(1.0f, 0.0f, 0.0f);
                                                         p.rotationAxes = Vector3(0.0f, 1.0f, 0.0f);
                                                         p.randomness = 1.0f;
                                                         p.damping = 0.8f;
                                                     }),
                                                     0.2f},
                                           ShakeCase{"SingleBounce",
                                                     Params([](CameraShakeParams& p) { p.numBounces = 1; }),
                                                     1.0f / 25.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BounceShake, WithoutRandomnessEachBounceGoesBackTheWayItCame) {
    CameraShakeParams p;
    p.randomness = 0.0f;
    p.damping = 0.0f;
    p.positionAxes = Vector3(1.0f, 1.0f, 1.0f);
    const BounceShake shake(p, 99u);
    const float each = shake.Duration() / static_cast<float>(p.numBounces);
    // Compares the middle of the previous bounce with the middle of this one, hence the start at
    // 1. Without damping the two peaks are equally long, so opposite directions add up to zero.
    for (int k = 1; k < p.numBounces; ++k) {
        const Vector3 before = shake.Evaluate(each * (static_cast<float>(k) - 0.5f)).position;
        const Vector3 now = shake.Evaluate(each * (static_cast<float>(k) + 0.5f)).position;
        EXPECT_NEAR(glm::length(before + now), 0.0f, 1e-5f) << "bounce " << k;
    }
}

TEST(BounceShake, SameSeedReplaysAndOtherSeedsDiffer) {
    const CameraShakeParams p;
    // The middle of the first bounce, 0.5 / 25 = 0.02 s with the defaults. At a bounce's edge the
    // offset is zero whatever the seed, so a comparison there would tell nothing.
    const float mid = 0.5f / p.frequency;
    const BounceShake a(p, 7u);
    const BounceShake b(p, 7u);
    const BounceShake c(p, 8u);
    EXPECT_EQ(a.Evaluate(mid).position, b.Evaluate(mid).position);
    EXPECT_NE(a.Evaluate(mid).position, c.Evaluate(mid).position);
    // Unseeded shakes are not all alike either.
    EXPECT_NE(BounceShake(p).Evaluate(mid).position, BounceShake(p).Evaluate(mid).position);
}

TEST(BounceShake, UpdateMovesItsClockOnlyForward) {
    BounceShake shake(CameraShakeParams{}, 3u);
    shake.Update(0.1f);
    // A negative step is ignored, not subtracted: the clock stays at 0.1, and the next 0.15 takes
    // it to 0.25, past the 0.2 s the default shake lasts.
    shake.Update(-5.0f);
    EXPECT_FLOAT_EQ(shake.time(), 0.1f);
    EXPECT_FALSE(shake.IsFinished());
    shake.Update(0.15f);
    EXPECT_TRUE(shake.IsFinished());
}

}  // namespace
}  // namespace engine
