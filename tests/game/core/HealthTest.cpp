/*
 * Checks damage, healing and cooldowns on game objects built in code, one Runtime per test. Where
 * a component reads its fields as it wakes, the object is switched off first, filled in and then
 * switched on. Results are read back from health values and from listeners hooked to the
 * components' events, and time moves on through explicit steps of the runtime. The last two tests
 * reach the same damage call from outside C++, first by method name through the type registry and
 * then through an event list in a loaded scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/DamageObject.h"
#include "game/core/DamageObjectByFind.h"
#include "game/core/DestructableObject.h"
#include "game/core/OverTimeHealer.h"

using engine::Runtime;

namespace {

// All three events go into one list, so a single comparison covers which were raised, how often
// and in what order. The listeners capture this, so a recorder has to stay in place while the
// watched object can still raise events.
struct Recorder {
    std::vector<std::string> events;
    void Watch(DestructableObject& d) {
        d.onTookDamage.AddListener(this, [this] { events.push_back("took"); });
        d.onGotDestroyed.Add(this, [this] { events.push_back("destroyed"); });
        d.onGotDestroyed_U.AddListener(this, [this] { events.push_back("destroyed_U"); });
    }
};

struct DamageCase {
    float hp, damage, hpAfter;
    std::vector<std::string> events;
};

class TakeDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(TakeDamage, RaisesTookDamageAndBothDestroyedEventsAtOrBelowZero) {
    const auto& c = GetParam();
    Runtime rt;
    auto& d = rt.CreateGameObject("z").AddComponent<DestructableObject>();
    d.hp = c.hp;
    Recorder r;
    r.Watch(d);
    d.TakeDamage(c.damage);
    EXPECT_EQ(d.GetHp(), c.hpAfter);
    EXPECT_EQ(r.events, c.events);
}

// Zero counts as destroyed: 10 - 10 raises all three events, and so does a hit of 0 on an object
// already at 0. An overshoot such as 10 - 15 = -5 is reported as 0. Negative damage adds health,
// 10 - (-5) = 15, and still raises the damage event.
INSTANTIATE_TEST_SUITE_P(Table, TakeDamage,
                         ::testing::Values(DamageCase{10, 10, 0, {"took", "destroyed", "destroyed_U"}},
                                           DamageCase{0, 0, 0, {"took", "destroyed", "destroyed_U"}},
                                           DamageCase{10, 15, 0, {"took", "destroyed", "destroyed_U"}},
                                           DamageCase{10, 4, 6, {"took"}}, DamageCase{10, -5, 15, {"took"}}));

TEST(DestructableObject, MaximumComesFromCreationAndHealCapsAtIt) {
    Runtime rt;
    auto& go = rt.CreateGameObject("p");
    // Adding the component to a switched-off object delays its waking, so the maximum is taken
    // from the 30 set below and not from the default.
    go.SetActive(false);
    auto& d = go.AddComponent<DestructableObject>();
    d.hp = 30;  // as scene data sets it, before the component wakes
    go.SetActive(true);
    EXPECT_EQ(d.GetStartHp(), 30);
    // Raises the maximum from 30 to 35 and leaves current health at 30, which gives the heal of 5
    // exactly the room it needs.
    d.IncreaseMaxHp(5);
    EXPECT_EQ(d.GetHp(), 30);
    d.Heal(5);
    EXPECT_EQ(d.GetStartHp(), 35);
    EXPECT_EQ(d.GetHp(), 35);

    d.startHp = 100;
    d.hp = 95;
    // 95 + 10 would be 105; the cap brings it down to 100.
    d.Heal(10);
    EXPECT_EQ(d.GetHp(), 100);
}

TEST(DamageObject, OneHitPerCooldownAndTheCooldownRunsWithoutATarget) {
    Runtime rt;
    auto& targetGo = rt.CreateGameObject("t");
    auto& target = targetGo.AddComponent<DestructableObject>();
    // The target woke as it was added, so its maximum is set by hand along with its health.
    target.hp = target.startHp = 100;
    auto& go = rt.CreateGameObject("spikes");
    go.SetActive(false);
    auto& dmg = go.AddComponent<DamageObject>();
    dmg.timeCooldown = 1.0f;
    dmg.damage = 10;
    dmg.obj = &target;
    go.SetActive(true);
    int dealt = 0;
    dmg.onDealtDamage.AddListener(&dealt, [&] { ++dealt; });

    dmg.DealDamage();
    dmg.DealDamage();
    EXPECT_EQ(target.hp, 90) << "two calls in one frame deal one hit";
    EXPECT_EQ(dealt, 1);
    // Turns seconds into whole frames of 1/60 s, rounded to the nearest: 1.1 s becomes 66 frames,
    // just past the 1 s cooldown.
    auto wait = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) rt.Step();
    };
    wait(1.1f);
    dmg.DealDamage();
    EXPECT_EQ(target.hp, 80);
    wait(1.1f);
    dmg.DealDamage();
    EXPECT_EQ(target.hp, 70);

    dmg.obj = nullptr;
    wait(1.1f);
    dmg.DealDamage();
    EXPECT_EQ(dealt, 4) << "the list is raised even without a target";
    EXPECT_FALSE(dmg.canDealDamage) << "and the cooldown started";
    engine::Time::SetTimeScale(0.0f);
    // These 2 s would cover the 1 s cooldown twice over if scaled time were moving.
    wait(2.0f);
    EXPECT_FALSE(dmg.canDealDamage) << "a paused game holds the cooldown";
    // The scale is set through a static call and not on rt, so it is put back to 1 before the test
    // ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST(DamageObjectByFind, FindsItsTargetByTagOrName) {
    Runtime rt;
    auto& player = rt.CreateGameObject("Jogador");
    player.SetTag("Player");
    auto& health = player.AddComponent<DestructableObject>();
    for (SEARCHTYPE mode : {SEARCHTYPE::TAG, SEARCHTYPE::NAME}) {
        auto& go = rt.CreateGameObject("trap");
        go.SetActive(false);
        auto& d = go.AddComponent<DamageObjectByFind>();
        d.searchType = mode;
        d.searchString = mode == SEARCHTYPE::TAG ? "Player" : "Jogador";
        // The search runs as the component wakes, so its mode and string must be in place before
        // this call.
        go.SetActive(true);
        EXPECT_EQ(d.obj.Get(), &health);
        EXPECT_TRUE(d.cooldownTimer) << "the base creation step ran";
    }
}

TEST(OverTimeHealer, HealsEveryHealTimeWhileHurtUpToTheMaximum) {
    Runtime rt;
    auto& go = rt.CreateGameObject("p");
    go.SetActive(false);
    auto& d = go.AddComponent<DestructableObject>();
    d.hp = 100;
    auto& healer = go.AddComponent<OverTimeHealer>();
    healer.healTime = 2;
    healer.healAmount = 5;
    go.SetActive(true);
    // Waking fixed the maximum at 100, so lowering health afterwards leaves the object hurt by 20,
    // which is four heals of 5.
    d.hp = 80;
    std::vector<float> seen;
    // Frames of 1/8 s add up exactly in float, so each heal lands on its second.
    for (int second = 1; second <= 10; ++second) {
        for (int i = 0; i < 8; ++i) rt.Step(0.125f);
        seen.push_back(d.hp);
    }
    // Heals land on seconds 2, 4, 6 and 8: 80 + 4 * 5 = 100. The last two entries show that
    // nothing is added at the maximum.
    EXPECT_EQ(seen, (std::vector<float>{80, 85, 85, 90, 90, 95, 95, 100, 100, 100}));
    EXPECT_EQ(healer.healTimer->tempoRestante, 2.0f) << "no timer runs at full health";
}

}  // namespace

namespace {

// Scenes call DealDamage by name, with no argument (the configured target) or with the
// object to hit; each call lands on the overload that takes what it passes.
TEST(DamageObjectFromData, DealDamageByNameHitsTheConfiguredOrTheGivenTarget) {
    Runtime rt;
    auto& configured = rt.CreateGameObject("configured").AddComponent<DestructableObject>();
    auto& given = rt.CreateGameObject("given").AddComponent<DestructableObject>();
    configured.hp = given.hp = 50;
    auto& dealer = rt.CreateGameObject("dealer").AddComponent<DamageObject>();
    dealer.obj = &configured;
    dealer.damage = 10;
    const auto& registry = engine::TypeRegistry::Instance();

    ASSERT_TRUE(registry.CallMethod(dealer, "DealDamage", engine::MethodArgument{}));
    EXPECT_EQ(configured.GetHp(), 40);
    // Ends the cooldown by hand, with no frames stepped; otherwise the hit above would still block
    // the next call.
    dealer.DoOnCooldownEnd();
    EXPECT_EQ(
        registry.InvokeByName(dealer.gameObject(), "DealDamage",
                              engine::MethodArgument{static_cast<engine::Object*>(&given.gameObject())}),
        1);
    EXPECT_EQ(given.GetHp(), 40);
    // Still 40 after the second call, so the passed object replaced the configured target and was
    // not hit in addition to it.
    EXPECT_EQ(configured.GetHp(), 40);
}

}  // namespace

namespace {

TEST(DamageObjectFromData, AnEventListNamingATargetHitsThatTarget) {
    engine::SetAssetRoot(std::filesystem::path(HORDA_SOURCE_DIR) / "tests/game/core/data");
    Runtime rt;
    const engine::Status loaded = engine::SceneManager::LoadScenePath("scenes/damage.json");
    // The root is reset before the assertion, because a failed ASSERT leaves the test at once and
    // would carry this root into later tests.
    engine::SetAssetRoot({});
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    auto health = [](const char* name) {
        return engine::GameObject::Find(name)->GetComponent<DestructableObject>()->GetHp();
    };
    // Hitting Bell sets off the chain: the scene's event list passes a hit of 10 on to Given, 50 -
    // 10 = 40, while Configured keeps its 50.
    engine::GameObject::Find("Bell")->GetComponent<DestructableObject>()->TakeDamage(1);
    EXPECT_EQ(health("Given"), 40);
    EXPECT_EQ(health("Configured"), 50);
}

}  // namespace
