/*
 * Tests zombies from spawn to strike, first as a whole and then in parts. The first tests bake a
 * navigation mesh around a wall, load the zombie template and step frames until movement,
 * animation and damage have played out together. The later ones isolate the random offsets and
 * speeds, the animation handler's attack event, and the melee cooldown, using hand-built objects.
 * Random draws depend on the clock's millisecond, so tests that need repeatable draws pin it and
 * set it back to -1 afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Templates.h"
#include "game/core/AnimationAttack.h"
#include "game/core/DestructableObject.h"
#include "game/core/LevelManager.h"
#include "game/core/RandomSpeedSetter.h"
#include "game/core/ZombieAnimationHandler.h"
#include "game/core/ZombieBehaviour.h"
#include "tests/engine/nav/NavTestScene.h"

namespace {

using engine::Vector3;

constexpr int PLAYER_LAYER = 7;
// Layers are numbers but masks are bit sets: layer 7 becomes 1 << 7 = 128.
constexpr int PLAYER_MASK = 1 << PLAYER_LAYER;
// The reach the zombie template is authored with.
constexpr float TEMPLATE_REACH = 2.3f;

DestructableObject& AddHealth(engine::GameObject& go, float hp) {
    auto& health = go.AddComponent<DestructableObject>();
    // Both values are set so that current and starting health agree from the outset.
    health.hp = health.startHp = hp;
    return health;
}

engine::GameObject& MakePlayer(engine::Runtime& runtime, const Vector3& at) {
    auto& player = runtime.CreateGameObject("Player");
    player.SetTag("Player");
    player.SetLayer(PLAYER_LAYER);
    player.transform().SetPosition(at);
    auto& body = player.AddComponent<engine::CapsuleCollider>();
    // A height of 1.8 centred at 0.9 puts the bottom of the capsule at the object's own position,
    // so the player stands on the floor when placed at y = 0.
    body.center = Vector3(0, 0.9f, 0);
    body.radius = 0.4f;
    body.height = 1.8f;
    AddHealth(player, 100);
    return player;
}

// Floor and wall have to exist before BuildNavMesh, since the mesh is baked from the scene as it
// stands. The template cache is emptied on both sides of a test so that no loaded template passes
// from one test to another.
class ZombieOnNavMesh : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetAssetRoot({});
        engine::Templates::ClearCache();
        horda::test::AddFloor(runtime);
        horda::test::AddWall(runtime);
        ASSERT_TRUE(horda::test::AddSurface(runtime, false).BuildNavMesh());
    }
    void TearDown() override {
        engine::Clock::SetFixedMillisecond(-1);
        engine::Templates::ClearCache();
    }
    engine::Runtime runtime;
};

TEST_F(ZombieOnNavMesh, SpawnedZombieWalksAroundTheWallStopsWithinReachAndStrikes) {
    // Pins the millisecond so the zombie's random offset and speed come out the same in every run.
    engine::Clock::SetFixedMillisecond(321);
    auto& player = MakePlayer(runtime, Vector3(0, 0, 5));
    DestructableObject& playerHealth = *player.GetComponent<DestructableObject>();

    auto zombieTemplate = engine::Templates::Load("templates/zombies/zombie.json");
    ASSERT_TRUE(zombieTemplate) << zombieTemplate.ErrorText();
    auto& spawn = runtime.CreateGameObject("spawn");
    spawn.transform().SetPosition(Vector3(0, 0, -5));  // behind the wall
    auto& levelObject = runtime.CreateGameObject("Level");
    // The level stays inactive until its spawn points and templates are filled in, so it wakes
    // with a complete setup.
    levelObject.SetActive(false);
    auto& level = levelObject.AddComponent<LevelManager>();
    level.spawnPoints = {&spawn.transform()};
    level.zombieTemplates = {zombieTemplate.Value()};
    level.specialZombies = {zombieTemplate.Value()};
    level.specialZombiesChance = {100};
    levelObject.SetActive(true);

    ZombieBehaviour* zombie = nullptr;
    bool crossedWall = false;
    int frame = 0;
    // Ends on the first loss of health or after 1800 frames, which turns a stuck zombie into a
    // failed assertion and not an endless loop.
    for (; frame < 1800 && playerHealth.GetHp() == 100; ++frame) {
        runtime.Step();
        if (!zombie && (zombie = engine::FindObjectOfType<ZombieBehaviour>())) {
            // One zombie is enough here: the rest of the round stays unspawned.
            level.SetEnabled(false);
        }
        // Checked in every frame after the spawn, because a path cutting through the wall would
        // not show in the final position.
        if (zombie)
            crossedWall = crossedWall || horda::test::InsideWallFootprint(zombie->transform().position());
    }
    ASSERT_NE(zombie, nullptr);
    ASSERT_LT(playerHealth.GetHp(), 100) << "no strike landed in " << frame << " frames";
    EXPECT_FALSE(crossedWall);
    // Attack 0 takes 7 points: 100 becomes 93 here and 86 after the next cycle.
    EXPECT_EQ(playerHealth.GetHp(), 93) << "the first blow of the clip is attack 0";
    EXPECT_EQ(zombie->target.Get(), &player.transform());

    const Vector3 at = zombie->transform().position();
    EXPECT_LE(glm::distance(at, player.transform().position()), TEMPLATE_REACH);
    EXPECT_LT(glm::length(zombie->GetComponent<engine::NavMeshAgent>()->velocity()), 0.1f);
    auto* model = zombie->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetBool("isAttacking"));
    EXPECT_TRUE(model->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    // It faces the player, level, so the hit sphere in front of it reaches them.
    const Vector3 toPlayer = glm::normalize(player.transform().position() - at);
    // A dot product of unit vectors above 0.99 allows the zombie to be roughly 8 degrees off.
    EXPECT_GT(glm::dot(zombie->transform().forward(), toPlayer), 0.99f);

    // The clip's second blow (attack 1) comes 0.75 s later, inside the template's 1.5 s
    // cooldown, so it does nothing; the zombie keeps striking while the player stays.
    runtime.Run(60);
    EXPECT_EQ(playerHealth.GetHp(), 93);
    runtime.Run(96);
    EXPECT_EQ(playerHealth.GetHp(), 86);
    EXPECT_LT(glm::distance(zombie->transform().position(), at), 0.05f) << "it stays where it stopped";
}

TEST_F(ZombieOnNavMesh, TheZombieFollowsAMovingPlayer) {
    engine::Clock::SetFixedMillisecond(77);
    auto& player = MakePlayer(runtime, Vector3(-8, 0, 6));
    auto zombieTemplate = engine::Templates::Load("templates/zombies/zombie.json");
    ASSERT_TRUE(zombieTemplate) << zombieTemplate.ErrorText();
    engine::GameObject* zombie =
        engine::Instantiate(zombieTemplate.Value(), Vector3(-8, 0, -6), {1, 0, 0, 0});
    ASSERT_NE(zombie, nullptr);
    auto* behaviour = zombie->GetComponent<ZombieBehaviour>();
    behaviour->SetRandomDestination(&player.transform());

    // The player walks east along the far side of the wall; the zombie comes round after them.
    for (int i = 0; i < 900; ++i) {
        // 900 steps of 1/60 move the player 15 units, from x = -8 to x = 7, so the zombie has to
        // keep updating its path and can't just walk to the first position.
        player.transform().Translate(Vector3(1.0f / 60.0f, 0, 0));
        runtime.Step();
    }
    auto* agent = zombie->GetComponent<engine::NavMeshAgent>();
    // The offset drawn by SetRandomDestination is kept while the target moves: the destination is
    // the player's latest position plus that same vector.
    EXPECT_EQ(agent->destination(), player.transform().position() + behaviour->addVector);
    EXPECT_LE(horda::test::FlatDistance(zombie->transform().position(), player.transform().position()),
              TEMPLATE_REACH);
}

// Two zombies draw under the same pinned millisecond and must get equal offsets, which shows that
// the draw depends on the clock and not on the object or the call order.
TEST(ZombieDraws, OffsetsAreFlatWithinRangeAndSpeedsWithinTheirBounds) {
    engine::Runtime runtime;
    auto& target = runtime.CreateGameObject("target");
    auto& a = runtime.CreateGameObject("a").AddComponent<ZombieBehaviour>();
    auto& b = runtime.CreateGameObject("b").AddComponent<ZombieBehaviour>();
    // Steps of 37 sample 28 milliseconds, from 0 to 999, without running all thousand.
    for (int ms = 0; ms < 1000; ms += 37) {
        engine::Clock::SetFixedMillisecond(ms);
        a.SetRandomDestination(&target.transform());
        b.SetRandomDestination(&target.transform());
        EXPECT_EQ(a.addVector.y, 0.0f);
        EXPECT_LE(std::abs(a.addVector.x), 1.2f);
        EXPECT_LE(std::abs(a.addVector.z), 1.2f);
        EXPECT_EQ(a.addVector, b.addVector) << "drawn within the same millisecond";
        EXPECT_EQ(a.target.Get(), &target.transform());

        auto& walker = runtime.CreateGameObject("walker");
        // The speed is drawn when the object becomes active, so the bounds have to be in place
        // before that.
        walker.SetActive(false);
        auto& agent = walker.AddComponent<engine::NavMeshAgent>();
        auto& setter = walker.AddComponent<RandomSpeedSetter>();
        setter.minSpeed = 2.0f;
        setter.maxSpeed = 3.0f;
        walker.SetActive(true);
        EXPECT_GE(agent.speed, 2.0f);
        EXPECT_LE(agent.speed, 3.0f);
    }
    engine::Clock::SetFixedMillisecond(-1);
}

// The handler sits on a child model and measures against the target held by the behaviour on the
// root. Model, arms and controller are put together while the model is inactive, and the listener
// is added before it wakes, so no event can be missed.
TEST(ZombieAnimation, RaisesTheAttackEventOnceEachTimeTheTargetComesWithinReach) {
    engine::SetAssetRoot({});
    engine::Runtime runtime;
    auto& target = runtime.CreateGameObject("target");
    auto& root = runtime.CreateGameObject("zombie");
    auto& behaviour = root.AddComponent<ZombieBehaviour>();
    auto& model = runtime.CreateGameObject("model");
    model.transform().SetParent(&root.transform(), false);
    for (const char* arm : {"ArmLeft", "ArmRight"})
        runtime.CreateGameObject(arm).transform().SetParent(&model.transform(), false);
    model.SetActive(false);
    auto& animator = model.AddComponent<engine::Animator>();
    animator.controller = "anim/zombies/zombie.controller.json";
    auto& handler = model.AddComponent<ZombieAnimationHandler>();  // the default reach of 0.9
    int raised = 0;
    handler.onGoingToAttack.AddListener(&raised, [&] { ++raised; });
    model.SetActive(true);
    behaviour.SetRandomDestination(&target.transform());

    struct Step {
        float distance;
        bool attacking;
        int raised;
    };
    // The limit is inclusive: 0.9 attacks and 0.91 does not. Going from 0.9 to 0.4 stays within
    // reach and raises nothing new, while stepping out to 0.91 re-arms the event, so coming back
    // to 0.9 brings the count to 2.
    const Step steps[] = {{3.0f, false, 0},  {0.9f, true, 1}, {0.4f, true, 1},
                          {0.91f, false, 1}, {0.9f, true, 2}, {0.9f, true, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.distance);
        target.transform().SetPosition(Vector3(0, 0, s.distance));
        runtime.Step();
        EXPECT_EQ(animator.GetBool("isAttacking"), s.attacking);
        EXPECT_EQ(handler.raiseAttackEventOnce, s.attacking);
        EXPECT_EQ(raised, s.raised);
    }
}

// Melee tests need no navigation or animation: they call Attack directly and let the cooldown run
// down through frames. Targets are placed along z, so reach can be read from a single coordinate.
class Melee : public ::testing::Test {
protected:
    static constexpr int FRAMES_PER_SECOND = 50;  // one fixed step per frame

    // The attacker at the origin; its sphere of radius 1 reaches to z = 1.
    AnimationAttack& MakeAttacker() {
        auto& go = runtime.CreateGameObject("zombie");
        auto& attack = go.AddComponent<AnimationAttack>();
        // Damages and radiuses are matched by index: attack 0 deals 10 within radius 1, and attack
        // 1 deals 30 within radius 0.2.
        attack.damages = {10, 30};
        attack.radiuses = {1.0f, 0.2f};
        attack.attackMask = PLAYER_MASK;
        return attack;
    }
    DestructableObject& MakeTarget(const char* name, const Vector3& at, int layer) {
        auto& go = runtime.CreateGameObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().radius = 0.3f;
        return AddHealth(go, 100);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so 0.3 s gives 15 frames even if the
    // float product falls just below it.
    void Seconds(float s) { runtime.Run(static_cast<int>(s * FRAMES_PER_SECOND + 0.5f)); }

    engine::Runtime runtime{engine::RuntimeSettings{1.0f / FRAMES_PER_SECOND}};
};

TEST_F(Melee, OneDamagingHitPerCooldownOnTheMaskedLayersOnly) {
    // Health on another layer, inside the sphere and made first: the mask leaves it out.
    DestructableObject& crate = MakeTarget("crate", Vector3(0, 0, 0.5f), 0);
    // With radius 0.3 the player's nearest surface is at z = 0.5, inside the sphere of attack 0
    // and outside the 0.2 sphere of attack 1.
    DestructableObject& player = MakeTarget("player", Vector3(0, 0, 0.8f), PLAYER_LAYER);
    AnimationAttack& attack = MakeAttacker();
    runtime.Step();

    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 90);
    // The second strike comes 0.3 s after the hit and is refused; the third comes 0.8 s after it
    // and lands. The refused one must not restart the cooldown, or the third could fail too.
    Seconds(0.3f);
    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 90) << "still cooling down";
    Seconds(0.5f);
    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 80);
    EXPECT_EQ(crate.GetHp(), 100);

    // Out of the small sphere of attack 1: no hit, and no cooldown spent.
    Seconds(0.8f);
    attack.Attack(1);
    EXPECT_EQ(player.GetHp(), 80);
    // A full timer shows that the miss left the cooldown unspent.
    EXPECT_EQ(attack.coolDownTimer.tempoRestante, attack.coolDownTimer.tempoInicial());
    // Index 5 lies past the two configured entries and has to be ignored without reading outside
    // the vectors.
    attack.Attack(5);  // no such variant
    EXPECT_EQ(player.GetHp(), 80);
}

TEST_F(Melee, TheCooldownBetweenHitsIsReadFromTheTemplate) {
    DestructableObject& player = MakeTarget("player", Vector3(0, 0, 0.8f), PLAYER_LAYER);
    auto& go = runtime.CreateGameObject("zombie");
    go.SetActive(false);
    auto& attack = go.AddComponent<AnimationAttack>();
    attack.damages = {10};
    attack.radiuses = {1.0f};
    attack.attackMask = PLAYER_MASK;
    // Set while the object is inactive, because the timer takes its duration from this field on
    // waking. With 1.5 s, a strike after 1.2 s is refused and one after 1.6 s lands.
    attack.coolDown = 1.5f;
    go.SetActive(true);
    runtime.Step();

    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 90);
    Seconds(1.2f);
    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 90) << "still cooling down";
    Seconds(0.4f);
    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 80);
}

// A strike deals with a single collider. The post is made first, shares the player's layer and has
// no health, so it uses up the strike although the player is also within the sphere.
TEST_F(Melee, AStrikeWhoseFirstColliderHasNoHealthStillSpendsTheCooldown) {
    auto& post = runtime.CreateGameObject("post");
    post.SetLayer(PLAYER_LAYER);
    post.transform().SetPosition(Vector3(0, 0, 0.3f));
    post.AddComponent<engine::BoxCollider>().size = Vector3(0.2f);
    DestructableObject& player = MakeTarget("player", Vector3(0, 0, 0.8f), PLAYER_LAYER);
    AnimationAttack& attack = MakeAttacker();
    runtime.Step();

    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 100);
    EXPECT_LT(attack.coolDownTimer.tempoRestante, attack.coolDownTimer.tempoInicial());

    // With the post gone the player is the one left to hit, so the refusal after 0.3 s can come
    // from nothing but the running cooldown.
    engine::Destroy(post);
    Seconds(0.3f);
    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 100) << "the cooldown of the wasted strike still runs";
    Seconds(0.5f);
    attack.Attack(0);
    EXPECT_EQ(player.GetHp(), 90);
}

}  // namespace
