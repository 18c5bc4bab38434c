/*
 * Checks when ChineloAnimationHandler raises the HasNoAmmo bool. The tests change the ammunition
 * count and fire the animator's triggers themselves, then advance time and compare the bool with
 * the current state. The empty pose has to hold back while a throw or a reload is playing, even if
 * the count is already zero.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Templates.h"
#include "game/weapons/ChineloAnimationHandler.h"
#include "game/weapons/GunShooterData.h"

namespace {

// The chinelo gun's own controller: Idle, Metralha (the throw), Reload and the empty pose.
class ChineloAnimation : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Animator* anim = nullptr;
    GunShooterData* gun = nullptr;

    void SetUp() override {
        auto& go = runtime.CreateGameObject("Chinelo");
        runtime.CreateGameObject("Model").transform().SetParent(&go.transform(), false);
        anim = &go.AddComponent<engine::Animator>();
        anim->controller = "weapons/anim/chinelo.controller.json";
        gun = &go.AddComponent<GunShooterData>();
        gun->ammoAmount = 1;
        go.AddComponent<ChineloAnimationHandler>();
        Frame();
    }
    void Frame() { runtime.Step(engine::Time::fixedDeltaTime()); }
    // Rounds up to whole steps, so a time that is not a multiple of the step runs slightly long.
    void Seconds(float s) {
        for (float t = 0.0f; t < s; t += engine::Time::fixedDeltaTime()) Frame();
    }
    bool HasNoAmmo() { return anim->GetBool("HasNoAmmo"); }
    bool In(const char* state) { return anim->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(ChineloAnimation, EmptyPoseWaitsForTheThrowAndTheReloadToEnd) {
    EXPECT_FALSE(HasNoAmmo());

    gun->ammoAmount = 0;
    anim->SetTrigger("Atira");
    Seconds(0.06f);
    ASSERT_TRUE(In("Metralha"));
    EXPECT_FALSE(HasNoAmmo());
    Seconds(0.7f);
    EXPECT_TRUE(HasNoAmmo());

    // The count is still 0 here, so the bool drops because of the Reload state and not because of
    // new ammunition. The round is added only after that has been checked.
    anim->SetTrigger("Reload");
    Seconds(0.1f);  // through the cross-fade
    ASSERT_TRUE(In("Reload"));
    EXPECT_FALSE(HasNoAmmo());
    gun->ammoAmount = 1;
    Seconds(1.5f);
    EXPECT_TRUE(In("Idle"));
    EXPECT_FALSE(HasNoAmmo());

    // A count below zero is treated as empty too, so the handler's test cannot be a plain
    // comparison with zero.
    gun->ammoAmount = -1;
    Frame();
    EXPECT_TRUE(HasNoAmmo());
}

}  // namespace
