/*
 * Checks a ParticleSystem's emission, movement and play state by stepping a Runtime frame by frame
 * and counting or measuring its particles. Make builds a system whose settings are in place before
 * it wakes; tests then either let it emit over time or call Emit for an immediate burst.
 * Parameterized suites cover the emission shapes and the emission rate under different time
 * scales. Expected counts and times follow from 60 frames to the second.
 */
#include "engine/effects/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

class Particles : public ::testing::Test {
protected:
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // Adds the component while the object is inactive, so playOnAwake is already set when
    // activation wakes the system. The lifetime of 100 s outlasts every run here, so particle
    // counts change only through emission unless a test shortens it.
    ParticleSystem& Make(bool play = true) {
        GameObject& object = runtime.CreateGameObject("ring");
        object.SetActive(false);
        ParticleSystem& ps = object.AddComponent<ParticleSystem>();
        ps.playOnAwake = play;
        ps.startLifetime = 100.0f;
        object.SetActive(true);
        return ps;
    }

    Runtime runtime;
};

TEST_F(Particles, RingRadiusReadsAndWritesInPlace) {
    ParticleSystem& ps = Make(false);
    ps.shape().radius = 3.0f;
    EXPECT_EQ(ps.shape().radius, 3.0f);
    // shape() hands out a reference to emissionShape, not a copy: 3 + 0.5 = 3.5 shows up in the
    // field itself.
    ps.shape().radius += 0.5f;
    EXPECT_EQ(ps.emissionShape.radius, 3.5f);
    ps.SetShapeRadius(5.0f);
    EXPECT_EQ(ps.shape().radius, 5.0f);
}

// The distances bound where a particle may be born. For the thick ring they are the radius plus
// and minus the tube's: 5 - 0.5 = 4.5 and 5 + 0.5 = 5.5.
struct ShapeCase {
    const char* name;
    ParticleShapeType type;
    float radius;
    float donutRadius;
    float minDistance;  // from the centre, of every new particle
    float maxDistance;
    bool flat;  // in the local XZ plane
};

class EmissionShape : public Particles, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(EmissionShape, BornInsideTheShapeAndFlyingOutward) {
    const ShapeCase& c = GetParam();
    ParticleSystem& ps = Make(false);
    ps.shape().shapeType = c.type;
    ps.SetShapeRadius(c.radius);
    ps.shape().donutRadius = c.donutRadius;
    // No frame is stepped afterwards, so the positions examined are the birth points.
    ps.Emit(300);
    ASSERT_EQ(ps.particleCount(), 300);
    for (const Particle& p : ps.particles()) {
        const float d = glm::length(p.position);
        EXPECT_GE(d, c.minDistance - 1e-4f);
        EXPECT_LE(d, c.maxDistance + 1e-4f);
        if (c.flat) {
            EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
        }
        EXPECT_NEAR(glm::length(p.velocity), ps.startSpeed, 1e-3f);
        // Outward: away from the centre, or for a thick ring away from the middle of its tube.
        Vector3 from = p.position;
        if (c.type == ParticleShapeType::DONUT && c.donutRadius > 0.0f) {
            const Vector3 flat(p.position.x, 0.0f, p.position.z);
            // Subtracts the nearest point on the ring's centre line, found by scaling the
            // flattened position to the ring's radius. A particle at (5.3, 0.2, 0) with radius 5
            // is nearest to (5, 0, 0), so its outward direction is (0.3, 0.2, 0).
            from = p.position - flat / glm::length(flat) * c.radius;
        }
        EXPECT_GT(glm::dot(from, p.velocity), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EmissionShape,
    ::testing::Values(ShapeCase{"ThinRing", ParticleShapeType::DONUT, 5.0f, 0.0f, 5.0f, 5.0f, true},
                      ShapeCase{"ThickRing", ParticleShapeType::DONUT, 5.0f, 0.5f, 4.5f, 5.5f, false},
                      ShapeCase{"Disc", ParticleShapeType::CIRCLE, 2.0f, 0.0f, 0.0f, 2.0f, true},
                      ShapeCase{"Ball", ParticleShapeType::SPHERE, 2.0f, 0.0f, 0.0f, 2.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected count is rate × frames / 60 × time scale. HalfSpeed, for example, gives 10 × 120 /
// 60 × 0.5 = 10.
struct RateCase {
    const char* name;
    float timeScale;
    float emissionRate;
    int frames;
    int expected;
};

class EmissionRate : public Particles, public ::testing::WithParamInterface<RateCase> {};

TEST_P(EmissionRate, EmitsByGameTime) {
    const RateCase& c = GetParam();
    ParticleSystem& ps = Make();
    ps.emissionRate = c.emissionRate;
    Time::SetTimeScale(c.timeScale);
    runtime.Run(c.frames);
    EXPECT_EQ(ps.particleCount(), c.expected);
    // Holds for the paused case too: a time scale of zero stops emission without ending the play
    // state.
    EXPECT_TRUE(ps.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Rates, EmissionRate,
                         ::testing::Values(RateCase{"OneSecond", 1.0f, 10.0f, 60, 10},
                                           RateCase{"Paused", 0.0f, 10.0f, 60, 0},
                                           RateCase{"HalfSpeed", 0.5f, 10.0f, 120, 10},
                                           RateCase{"HalfSecondFast", 1.0f, 30.0f, 30, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, PausingFreezesParticlesWhereTheyAre) {
    ParticleSystem& ps = Make(false);
    ps.Emit(1);
    runtime.Run(30);
    const Vector3 at = ps.particles()[0].position;
    // After half a second of outward flight the particle is about one ring radius plus half of
    // startSpeed from the centre.
    EXPECT_NEAR(glm::length(at), ps.shape().radius + 0.5f * ps.startSpeed, 0.3f);
    Time::SetTimeScale(0.0f);
    runtime.Run(30);
    EXPECT_EQ(ps.particles()[0].position, at);
}

TEST_F(Particles, ACycleWithoutLoopEndsThenPlayingEndsWithItsLastParticle) {
    ParticleSystem& ps = Make(false);
    ps.loop = false;
    ps.duration = 1.0f;
    ps.emissionRate = 10.0f;
    ps.startLifetime = 0.5f;
    ps.Play();
    // Emission ends at 1 s, but particles born shortly before that live until about 1.5 s.
    // isEmitting and isPlaying therefore differ here; the next 30 frames reach 1.75 s, when both
    // are over.
    runtime.Run(75);  // 1.25 s: emission over, the last ones still alive
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    runtime.Run(30);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(Particles, StopActionRunsOnlyWhenACycleEndsByItself) {
    ParticleSystem& stopped = Make(false);
    stopped.stopAction = ParticleStopAction::DESTROY;
    stopped.loop = false;
    stopped.Play();
    // Even with DESTROY set, ending the cycle through Stop doesn't trigger the stop action.
    stopped.Stop();  // stopped by code: the object stays
    ParticleSystem& spent = Make(false);
    spent.loop = false;
    spent.duration = 0.1f;
    spent.startLifetime = 0.2f;
    spent.emissionRate = 100.0f;
    spent.stopAction = ParticleStopAction::DESTROY;
    spent.Play();
    // The references are taken before the run because the object is destroyed during it: emission
    // ends at 0.1 s and the last particle dies by about 0.3 s, well within 30 frames. A Ref tests
    // false once its object is gone, whereas `spent` must not be used after that.
    Ref<GameObject> spentObject = &spent.gameObject();
    Ref<GameObject> stoppedObject = &stopped.gameObject();
    runtime.Run(30);
    EXPECT_FALSE(spentObject);
    EXPECT_TRUE(stoppedObject);
}

TEST_F(Particles, StopEndsEmissionButNotTheLiveParticles) {
    ParticleSystem& ps = Make();
    ps.startLifetime = 0.5f;
    runtime.Run(12);
    const int alive = ps.particleCount();
    ASSERT_GT(alive, 0);
    ps.Stop();
    // Stopping by code ends the play state at once, even with particles alive, unlike a cycle that
    // runs out.
    EXPECT_FALSE(ps.isPlaying());
    runtime.Run(6);
    // At 0.3 s the oldest particle is still under its 0.5 s lifetime, so an equal count means that
    // nothing was born either.
    EXPECT_EQ(ps.particleCount(), alive);
    runtime.Run(30);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, BurstsRespectTheCapAndADisabledSystemHolds) {
    ParticleSystem& ps = Make(false);
    ps.maxParticles = 50;
    ps.Emit(30);
    ps.Emit(30);
    // The second burst is cut to the 20 places left under the cap, not refused as a whole. Emit
    // also leaves the system in its non-playing state.
    EXPECT_EQ(ps.particleCount(), 50);
    EXPECT_FALSE(ps.isPlaying());
    const Vector3 at = ps.particles()[0].position;
    ps.SetEnabled(false);
    runtime.Run(10);
    // Disabling keeps the particles and freezes them; removing them takes Clear, which works while
    // disabled.
    EXPECT_EQ(ps.particles()[0].position, at);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemData, RegistersItsFieldsShapeAndMethods) {
    const TypeInfo* info = TypeRegistry::Instance().Find("ParticleSystem");
    ASSERT_NE(info, nullptr);
    // The shape is registered as "shape", though the C++ member is called emissionShape.
    for (const char* field :
         {"duration", "loop", "playOnAwake", "startLifetime", "startSpeed", "startSize", "startColor",
          "gravityModifier", "emissionRate", "maxParticles", "useUnscaledTime", "shape"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
    for (const char* method : {"Play", "Stop", "Clear", "Emit", "SetShapeRadius"})
        EXPECT_NE(info->FindMethod(method), nullptr) << method;
    const TypeInfo* shape = TypeRegistry::Instance().Find("ParticleSystemShape");
    ASSERT_NE(shape, nullptr);
    for (const char* field : {"shapeType", "radius", "donutRadius", "arc"})
        EXPECT_NE(shape->FindField(field), nullptr) << field;
}

}  // namespace
}  // namespace engine
