/*
 * Exercises the weapons whose damage is not a single direct hit: a beam that pulses, a blast that
 * spreads, a rocket that pushes its owner, and poison that ticks. Each test places targets in a
 * flight scene, wakes the weapon with its fields set, then either steps frames of a known length
 * or triggers the blast directly. Results are read as remaining hit points, positions or velocity.
 * Frame lengths matter, since the beam and the poison both count elapsed time.
 */
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/effects/VolumetricLine.h"
#include "engine/scene/Templates.h"
#include "game/weapons/BulletBehaviour.h"
#include "game/weapons/LaserBullet.h"
#include "game/weapons/PoisonInitializer.h"
#include "game/weapons/PoisonObject.h"
#include "game/weapons/RocketJumpBullet.h"
#include "game/weapons/SplashDamageEffect.h"
#include "tests/game/weapons/FlightScene.h"

using engine::Vector3;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

class SpecialBullets : public flighttest::FlightScene {
protected:
    /// A beam at the origin pointing down +Z, with its impact effect.
    LaserBullet& Beam(float timeForDamaging = 0.25f, float damage = 4.0f) {
        engine::GameObject& go = Object("Beam", Vector3(0.0f), "", engine::Physics::IGNORE_RAYCAST_LAYER);
        // The beam sleeps while its fields are filled in, and `Initialize` passes the damage only
        // after it has woken.
        go.SetActive(false);
        go.AddComponent<engine::VolumetricLine>();
        auto& beam = go.AddComponent<LaserBullet>();
        beam.timeForDamaging = timeForDamaging;
        beam.radiusDetection = 1.0f;
        beam.effect = &Object("Spark", Vector3(0.0f));
        go.SetActive(true);
        beam.Initialize(damage, nullptr);
        return beam;
    }
};

struct StretchCase {
    bool wall;
    float length;
};

class LaserStretch : public SpecialBullets, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(LaserStretch, BeamReachesTheFirstSurfaceOr999UnitsOfSky) {
    // The wall is 1 deep and centred at 12.5, so its near face lies at 12, the length expected in
    // that case.
    if (GetParam().wall) Wall("Wall", Vector3(0, 0, 12.5f), Vector3(4, 4, 1));
    auto& beam = Beam();
    Frame();
    const Vector3 end(0, 0, GetParam().length);
    ExpectNear(beam.damagePos, end);
    ExpectNear(beam.effect->transform().position(), end);
    // The line's `startPos` holds the far end of the beam, not the muzzle.
    ExpectNear(beam.vlb->startPos, end);
}

INSTANTIATE_TEST_SUITE_P(Table, LaserStretch,
                         ::testing::Values(StretchCase{true, 12}, StretchCase{false, 999}));

TEST_F(SpecialBullets, LaserPulsesDamageOnlyLayerSixOncePerCollider) {
    // 1/64 is exact in binary, so sixteen frames add up to exactly 0.25 s and the pulse falls on a
    // known frame. With 1/60 rounding could move it by one.
    constexpr float DT = 1.0f / 64.0f;
    auto& onSix = Target("OnSix", Vector3(0, 0, 10), 100.0f, LaserBullet::DAMAGE_LAYER);
    // A second collider of the same object inside the sphere pays a second time.
    engine::GameObject& limb = runtime.CreateGameObject("Limb");
    limb.transform().SetParent(&onSix.transform(), false);
    // The limb sits beside the beam's axis, so the beam still ends on the parent at z 9.5. Its
    // nearest corner is about 0.7 from that point, inside the detection radius of 1.
    limb.transform().SetLocalPosition(Vector3(-0.9f, 0, 0));
    limb.SetLayer(LaserBullet::DAMAGE_LAYER);
    limb.AddComponent<engine::BoxCollider>().size = Vector3(0.5f);
    auto& limbHealth = limb.AddComponent<DestructableObject>();
    limbHealth.hp = 100.0f;
    // Centred 1.2 above the beam's end, a box with a half size of 0.5 reaches down to 0.7, within
    // the radius of 1. Its layer is therefore what spares it.
    auto& offSix = Target("OffSix", Vector3(0, 1.2f, 9.5f), 100.0f, 0);
    auto& beam = Beam(16 * DT, 4.0f);
    // This beam points at the same targets with the same damage, so a pulse from it would show as
    // hit points below those expected.
    auto& idleBeam = Beam(0.0f, 4.0f);  // a zero interval never ends, so it never pulses
    (void)idleBeam;
    Frames(15, DT);
    EXPECT_EQ(onSix.GetHp(), 100.0f);
    Frames(1, DT);
    // One pulse of 4 after 16 frames. The limb has its own health, so each of the two loses 4
    // once.
    EXPECT_EQ(onSix.GetHp(), 96.0f);
    EXPECT_EQ(limbHealth.GetHp(), 96.0f);
    EXPECT_EQ(offSix.GetHp(), 100.0f);
    Frames(16, DT);
    // The interval repeats: the second pulse comes at frame 32 and takes another 4.
    EXPECT_EQ(onSix.GetHp(), 92.0f);
    EXPECT_EQ(offSix.GetHp(), 100.0f);
    ExpectNear(beam.damagePos, Vector3(0, 0, 9.5f));
}

struct SplashCase {
    std::vector<std::string> order;  // creation order is the engine's overlap order
    std::vector<std::string> damaged;
    int playerHits;
};

class SplashOrder : public SpecialBullets, public ::testing::WithParamInterface<SplashCase> {};

// The blast walks the overlapped colliders in order. On reaching the player it raises
// `onHitPlayer` and stops, so with A, Player, B only A is damaged, and the player's own health is
// untouched.
TEST_P(SplashOrder, DamagesInTheEnginesOrderAndStopsAtThePlayer) {
    std::vector<DestructableObject*> things;
    // All targets share one spot inside the radius, so distance cannot influence the result and
    // only the order does.
    for (const auto& name : GetParam().order)
        things.push_back(&Target(name, Vector3(0, 0, 0.5f), 100.0f, 0, name == "Player" ? "Player" : ""));
    auto& splash = Object("Rocket", Vector3(0.0f)).AddComponent<SplashDamageEffect>();
    splash.explosionRadius = 2.0f;
    splash.damage = 30.0f;
    int playerHits = 0;
    splash.onHitPlayer.Add(this, [&playerHits] { ++playerHits; });
    splash.Explode();
    std::vector<std::string> damaged;
    for (auto* thing : things)
        if (thing->GetHp() < 100.0f) damaged.push_back(thing->GetName());
    EXPECT_EQ(damaged, GetParam().damaged);
    EXPECT_EQ(playerHits, GetParam().playerHits);
}

INSTANTIATE_TEST_SUITE_P(Table, SplashOrder,
                         ::testing::Values(SplashCase{{"A", "Player", "B"}, {"A"}, 1},
                                           SplashCase{{"A", "B"}, {"A", "B"}, 0},
                                           SplashCase{{"Player", "A"}, {}, 1}));

TEST_F(SpecialBullets, SplashHonoursItsMaskAndRadius) {
    auto& inMask = Target("InMask", Vector3(0, 0, 1), 100.0f, 3);
    auto& outOfMask = Target("OutOfMask", Vector3(0, 0, -1), 100.0f, 4);
    auto& far = Target("Far", Vector3(0, 0, 10), 100.0f, 3);
    auto& splash = Object("Rocket", Vector3(0.0f)).AddComponent<SplashDamageEffect>();
    splash.explosionRadius = 2.0f;
    splash.damage = 30.0f;
    // Bit 3 selects layer 3. `InMask` passes both tests, `OutOfMask` is near enough but on layer
    // 4, and `Far` is on the right layer but 10 away against a radius of 2.
    splash.mask = 1 << 3;
    splash.Explode();
    EXPECT_EQ(inMask.GetHp(), 70.0f);
    EXPECT_EQ(outOfMask.GetHp(), 100.0f);
    EXPECT_EQ(far.GetHp(), 100.0f);
}

TEST_F(SpecialBullets, RocketFiredAtTheGroundThrowsThePlayerUp) {
    Player(Vector3(0, 0, 0));
    // The blast finds things by their colliders, so the player needs one to be reached.
    inventory->gameObject().AddComponent<engine::SphereCollider>().radius = 0.5f;
    engine::GameObject& rocket = Object("Rocket", Vector3(0, -1, 0));
    rocket.SetActive(false);
    rocket.transform().SetForward(Vector3(0, -1, 0));
    auto& splash = rocket.AddComponent<SplashDamageEffect>();
    splash.explosionRadius = 2.0f;
    auto& jump = rocket.AddComponent<RocketJumpBullet>();
    jump.force = 5.0f;
    rocket.SetActive(true);
    // Nothing assigned `splash`, so the jump component must have found its neighbour on the same
    // object while waking.
    EXPECT_EQ(jump.splash.Get(), &splash);
    splash.Explode();
    // The rocket faces down and the player is above it, so the force of 5 becomes a velocity of 5
    // straight up.
    ExpectNear(body->velocity(), Vector3(0, 5, 0));
    EXPECT_EQ(playerHealth->GetHp(), 100.0f);

    rocket.SetActive(false);  // unsubscribed: a blast now pushes nobody
    splash.Explode();
    ExpectNear(body->velocity(), Vector3(0, 5, 0));
}

class Poison : public SpecialBullets {
protected:
    PoisonObject& Poisonable(const Vector3& position) {
        auto& health = Target("Poisonable", position);
        engine::GameObject& go = health.gameObject();
        // Switched off again after `Target` made it, so that the poison component wakes with its
        // renderer already assigned.
        go.SetActive(false);
        auto& poison = go.AddComponent<PoisonObject>();
        engine::GameObject& look = runtime.CreateGameObject("Look");
        look.transform().SetParent(&go.transform(), false);
        auto& visual = look.AddComponent<engine::VolumetricLine>();
        // Starts disabled, so finding it enabled later proves that poisoning switched it on.
        visual.SetEnabled(false);
        poison.renderer = &visual;
        go.SetActive(true);
        return poison;
    }
    static void Poison3(PoisonObject& target, float tick, float life, float damage) {
        // The order is tick interval, life time, damage. `std::any` keeps the exact type it is
        // given, so the values go in as floats.
        const std::array<std::any, 3> objs{tick, life, damage};
        target.Initialize(objs);
    }
};

TEST_F(Poison, BulletHitPoisonsWhatItHitWithItsOwnDamage) {
    auto& target = Poisonable(Vector3(0, 0, 1.5f));
    engine::GameObject& go = Object("Bullet", Vector3(0.0f), "", engine::Physics::IGNORE_RAYCAST_LAYER);
    go.SetActive(false);
    auto& bullet = go.AddComponent<BulletBehaviour>();
    bullet.speed = 100.0f;
    bullet.sphereCastRadius = 0.1f;
    auto& poisoner = go.AddComponent<PoisonInitializer>();
    poisoner.timeForTick = 0.5f;
    poisoner.poisonLifeTime = 2.0f;
    go.SetActive(true);
    bullet.Initialize(Vector3(0.0f), Vector3(0, 0, 1), 8.0f);
    // At speed 100 a frame of 0.02 s covers 2 units, enough to reach the target at 1.5. It is also
    // far shorter than the 0.5 s tick, so only the direct hit of 8 has landed.
    Frame(0.02f);
    EXPECT_EQ(target.destructableObj->GetHp(), 92.0f);  // the bullet's own hit
    EXPECT_TRUE(target.initialized);
    EXPECT_TRUE(target.renderer->IsEnabled());
    EXPECT_EQ(target.damage, 8.0f);
    // Asserted because the next two lines dereference both timers.
    ASSERT_TRUE(target.timer && target.lifeTimer);
    EXPECT_EQ(target.timer->tempoInicial(), 0.5f);
    EXPECT_EQ(target.lifeTimer->tempoInicial(), 2.0f);
}

TEST_F(Poison, TicksAtEachIntervalAndTheLastTickLandsBeforeTheEnd) {
    // Raises the frame-time cap so that the 0.5 s frames below count in full.
    engine::Time::SetMaximumDeltaTime(1.0f);
    auto& target = Poisonable(Vector3(0, 0, 5));
    Poison3(target, 1.0f, 3.0f, 5.0f);
    std::vector<float> hp;
    for (int frame = 0; frame < 10; ++frame) {
        Frame(0.5f);
        hp.push_back(target.destructableObj->GetHp());
    }
    // Ticks fall at 1, 2 and 3 s, which are frames 2, 4 and 6. The life also ends at 3 s, so the
    // third 5 is lost only because the tick is handled before the end; after that the value stays
    // at 85.
    EXPECT_EQ(hp, (std::vector<float>{100, 95, 95, 90, 90, 85, 85, 85, 85, 85}));
    EXPECT_FALSE(target.initialized);
    EXPECT_FALSE(target.renderer->IsEnabled());
}

TEST_F(Poison, SecondPoisoningRestartsTheCountsWithTheNewDamage) {
    auto& target = Poisonable(Vector3(0, 0, 5));
    Poison3(target, 0.25f, 1.0f, 5.0f);
    Frames(3, 0.125f);  // 0.375 s: one tick
    EXPECT_EQ(target.destructableObj->GetHp(), 95.0f);
    Poison3(target, 0.25f, 1.0f, 2.0f);
    Frames(8, 0.125f);  // a fresh second: four ticks of the new damage
    // 95 minus four ticks of 2 gives 87. Eight frames of 0.125 s also use up the new life of 1 s,
    // so the poison has ended.
    EXPECT_EQ(target.destructableObj->GetHp(), 87.0f);
    EXPECT_FALSE(target.initialized);
}

TEST_F(Poison, ObjectSwitchedOffWhilePoisonedStaysMarkedButTakesNoMore) {
    auto& target = Poisonable(Vector3(0, 0, 5));
    Poison3(target, 0.25f, 1.0f, 5.0f);
    target.gameObject().SetActive(false);
    target.gameObject().SetActive(true);
    Frames(16, 0.125f);
    // 16 frames are 2 s, twice the life time. No tick lands and the end does not come either, so
    // the mark and the visual stay on: switching the object back on does not resume the counts.
    EXPECT_EQ(target.destructableObj->GetHp(), 100.0f);
    EXPECT_TRUE(target.initialized);
    EXPECT_TRUE(target.renderer->IsEnabled());
}

}  // namespace
