/*
 * Checks how GunAnimatorHandler turns a gun's events into animator parameters. The tests invoke
 * the events directly on a disabled GunShooter and then read the animator's bool or its current
 * state. Parameters change inside the event call, so the bool tests need no frame, while state
 * changes need frames for the animator to act on its triggers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/weapons/GunAnimatorHandler.h"
#include "game/weapons/GunShooter.h"

namespace {

// The gun's own events are raised by hand: the shooter itself stays disabled, so only the
// animation driver and the animator run.
struct Gun {
    // Owns the objects that the pointers below refer to, so they are valid as long as this struct
    // lives.
    engine::Runtime runtime;
    engine::GameObject* object = nullptr;
    engine::Animator* anim = nullptr;
    GunShooter* gun = nullptr;
    GunAnimatorHandler* handler = nullptr;

    Gun(bool isAuto, bool ignoreAmmoOnShoot) {
        object = &runtime.CreateGameObject("Gun");
        // Stays inactive until the last line, so the controller path, isAuto and ignoreAmmoOnShoot
        // are settled before the handler subscribes on activation.
        object->SetActive(false);
        runtime.CreateGameObject("Model").transform().SetParent(&object->transform(), false);
        anim = &object->AddComponent<engine::Animator>();
        anim->controller = isAuto ? "weapons/anim/auto.controller.json" : "weapons/anim/semi.controller.json";
        gun = &object->AddComponent<GunShooter>();
        gun->isAuto = isAuto;
        // A running shooter would raise onStoppedShoot on idle frames and disturb the events the
        // tests send by hand.
        gun->SetEnabled(false);
        handler = &object->AddComponent<GunAnimatorHandler>();
        handler->ignoreAmmoOnShoot = ignoreAmmoOnShoot;
        object->SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) runtime.Step(engine::Time::fixedDeltaTime());
    }
    bool In(const char* state) { return anim->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

// ignoreAmmoOnShoot selects which stop event counts on an automatic gun. When false, "empty"
// clears the bool and "release" leaves it set; when true it is the other way round.
struct StopCase {
    bool ignoreAmmoOnShoot;
    const char* raised;  // "empty" (onStoppedShoot) or "release" (onStoppedShootBt)
    bool atiraAfter;
};

class AutomaticGunStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(AutomaticGunStop, AtiraHoldsFromTheShotUntilItsStopEvent) {
    const StopCase& c = GetParam();
    Gun g(true, c.ignoreAmmoOnShoot);
    g.gun->onRequestShoot.Invoke();
    EXPECT_TRUE(g.anim->GetBool("Atira"));
    if (std::string(c.raised) == "empty")
        g.gun->onStoppedShoot.Invoke();
    else
        g.gun->onStoppedShootBt.Invoke();
    EXPECT_EQ(g.anim->GetBool("Atira"), c.atiraAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, AutomaticGunStop,
                         ::testing::Values(StopCase{false, "empty", false}, StopCase{false, "release", true},
                                           StopCase{true, "empty", true}, StopCase{true, "release", false}));

TEST(GunAnimatorHandler, SemiAutomaticShotsAndReloadsFireTheirTriggers) {
    Gun g(false, false);
    // Gives the animator a first frame before a trigger is raised.
    g.Frames(1);
    g.gun->onRequestShoot.Invoke();
    g.Frames(2);
    EXPECT_TRUE(g.In("Metralha"));
    // No stop subscription on a semi-automatic gun: the bool is never touched.
    g.gun->onStoppedShoot.Invoke();
    EXPECT_FALSE(g.anim->GetBool("Atira"));
    // Leaves time for the shot's state to play before the reload is requested.
    g.Frames(20);
    g.gun->onReload.Invoke();
    g.Frames(5);
    EXPECT_TRUE(g.In("Reload"));
}

// The handler listens while its object is active: an event raised in between is lost and not
// replayed, and switching the object on again restores the subscription.
TEST(GunAnimatorHandler, ADeselectedGunStopsListening) {
    Gun g(true, false);
    g.object->SetActive(false);
    g.gun->onRequestShoot.Invoke();
    EXPECT_FALSE(g.anim->GetBool("Atira"));
    g.object->SetActive(true);
    g.gun->onRequestShoot.Invoke();
    EXPECT_TRUE(g.anim->GetBool("Atira"));
}

}  // namespace
