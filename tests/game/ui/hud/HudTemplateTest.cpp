// The game's HUD template: it loads, its labels and menus are wired to the HUD manager,
// and its pause menu's resume button brings the game back.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/ui/menus/Menu.h"

namespace {

class HudTemplateTest : public ::testing::Test {
protected:
    // The input manager is created before the template, so it is already in the scene when the HUD
    // wakes. If the load fails, hud stays null and each test stops at its first assertion.
    HudTemplateTest() {
        DoOnPlayerLost::lost = false;
        engine::Templates::ClearCache();
        runtime.CreateGameObject("InputManager").AddComponent<InputManager>();
        auto loaded = engine::Templates::Load("templates/ui/hud.json");
        EXPECT_TRUE(loaded) << loaded.ErrorText();
        if (loaded) hud = engine::Instantiate(loaded.Value());
        // One frame lets the new components start before a test looks at them.
        runtime.Step();
    }
    // A test may end while paused, so the static time scale is set back to 1.
    ~HudTemplateTest() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Templates::ClearCache();
    }
    // An id without a menu also reads as closed, so a false result alone does not prove that the
    // menu exists.
    static bool Open(const char* id) {
        MenuObject* menu = Menu::Singleton()->GetMenu(id);
        return menu && menu->IsOpen();
    }

    engine::Runtime runtime;
    engine::InputSystem& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    engine::TestInputBackend& backend = input.UseTestBackend();
    engine::GameObject* hud = nullptr;
};

TEST_F(HudTemplateTest, EveryHudElementIsWired) {
    ASSERT_NE(hud, nullptr);
    GameUIManager* ui = GameUIManager::Singleton();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->moneyText && ui->ammoText && ui->roundText && ui->inventorySelect && ui->buyTipObj &&
                ui->pauseMenu);
    ASSERT_EQ(ui->inventorySlots.size(), 3u);
    for (const auto& slot : ui->inventorySlots) EXPECT_TRUE(slot);
    // There is no inventory in this scene, so the ammunition label must show its empty reading
    // after the fixture's single frame.
    EXPECT_EQ(ui->ammoText->text, "0 / 0");
    EXPECT_FALSE(ui->buyTipObj->activeSelf());
    EXPECT_FALSE(ui->pauseMenu->activeSelf());
    EXPECT_TRUE(Open("UIObjects"));
}

TEST_F(HudTemplateTest, ResumeButtonLeavesThePauseMenu) {
    ASSERT_NE(hud, nullptr);
    // The press lasts one step and the release takes another, so the pause is toggled exactly
    // once.
    backend.PressKey(engine::Key::ESCAPE);
    runtime.Step();
    backend.ReleaseKey(engine::Key::ESCAPE);
    runtime.Step();
    EXPECT_TRUE(Open("pauseMenu"));
    EXPECT_FALSE(Open("UIObjects"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    engine::Button* resume = nullptr;
    // Buttons are matched by object name, and the last match would win if several shared it.
    for (engine::Button* b : hud->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject().GetName() == "ResumeButton") resume = b;
    ASSERT_NE(resume, nullptr);
    // The click is invoked directly, without a pointer event. No frame follows, so the menus and
    // the clock must change within the call itself.
    resume->onClick.Invoke();
    EXPECT_FALSE(Open("pauseMenu"));
    EXPECT_TRUE(Open("UIObjects"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
