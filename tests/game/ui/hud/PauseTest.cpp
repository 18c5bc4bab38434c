// The pause toggle: the pause input stops the clock, frees the cursor, stops the camera
// look and shows only the pause menu; the next press undoes it all.

#include <vector>

#include "HudScene.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/TimeManager.h"
#include "game/core/vorlan/Timer.h"
#include "game/player/FirstPersonController.h"
#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuObject.h"

namespace {

using engine::CursorLockMode;
using engine::Key;

/// A countdown ticked with the scaled frame time, as every owner in the game ticks one.
class TimerOwner : public engine::Component {
public:
    // Ten seconds is far more than the run of under a second in these tests, so the timer cannot
    // expire midway.
    Vorlan::Timer::Timer timer{10.0f};
    // The scaled frame time is 0 while the time scale is 0, so a tick then takes nothing off.
    void Update() override { timer.Tick(engine::Time::deltaTime()); }
};

class PauseTest : public hudtest::HudScene {
protected:
    // Builds the state of play that pausing must change: registered menus, a locked and hidden
    // cursor, and a live player controller.
    PauseTest() {
        AddInputManager();
        runtime.CreateGameObject("Time").AddComponent<TimeManager>();
        menu = &runtime.CreateGameObject("Menus").AddComponent<Menu>();
        pause = &Register(*pauseMenu, "pauseMenu");
        phone = &Register(runtime.CreateGameObject("phone"), "phoneButtons");
        uiObjects = &Register(runtime.CreateGameObject("ui objects"), "UIObjects");
        other = &Register(runtime.CreateGameObject("other"), "dialogue");
        engine::GameObject& player = runtime.CreateGameObject("Player");
        // Inactive while it is built, so the controller wakes with the rigidbody already beside
        // it. Gravity is off because the scene has no floor.
        player.SetActive(false);
        player.AddComponent<engine::Rigidbody>().useGravity = false;
        controller = &player.AddComponent<FirstPersonController>();
        player.SetActive(true);
        engine::Cursor::SetLockState(CursorLockMode::LOCKED);
        engine::Cursor::SetVisible(false);
        // One frame lets the new components start before the first key press.
        Frame();
    }

    // The id is set before the menu joins the registry, since lookups go by id.
    MenuObject& Register(engine::GameObject& go, const char* id) {
        auto& m = go.AddComponent<MenuObject>();
        m.id = id;
        menu->menus.emplace_back(&m);
        return m;
    }
    // The order is fixed here as pause, phone, in-game interface, dialogue; the expected lists
    // below rely on it.
    std::vector<bool> Open() const {
        return {pause->IsOpen(), phone->IsOpen(), uiObjects->IsOpen(), other->IsOpen()};
    }

    Menu* menu = nullptr;
    MenuObject* pause = nullptr;
    MenuObject* phone = nullptr;
    MenuObject* uiObjects = nullptr;
    MenuObject* other = nullptr;
    FirstPersonController* controller = nullptr;
};

TEST_F(PauseTest, PausePressStopsTheGameAndShowsOnlyThePauseMenu) {
    backend.PressKey(Key::ESCAPE);
    Frame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::NONE);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_FALSE(controller->cameraCanMove);
    EXPECT_EQ(Open(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(ui->IsPaused());

    // Holding the key does not toggle again.
    Frames(5);
    EXPECT_TRUE(ui->IsPaused());
}

TEST_F(PauseTest, SecondPressResumesAndReopensTheInGameInterface) {
    Tap(Key::ESCAPE);
    Tap(Key::ESCAPE);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::LOCKED);
    EXPECT_FALSE(engine::Cursor::visible());
    EXPECT_TRUE(controller->cameraCanMove);
    // Resuming opens the phone buttons and the in-game interface by id. The dialogue menu is not
    // among those it brings back.
    EXPECT_EQ(Open(), (std::vector<bool>{false, true, true, false}));
    EXPECT_FALSE(ui->IsPaused());
}

TEST_F(PauseTest, TimersStandStillWhilePausedButThePauseStillReacts) {
    auto& owner = runtime.CreateGameObject("owner").AddComponent<TimerOwner>();
    Frame();
    Tap(Key::ESCAPE);
    // Read after the whole tap, so it does not matter whether the timer ticked in the frame of the
    // press. Taking away zero leaves the float unchanged, which allows the exact comparison below.
    const float frozen = owner.timer.tempoRestante;
    Frames(30);
    EXPECT_EQ(owner.timer.tempoRestante, frozen);
    Tap(Key::ESCAPE);
    // Two more running frames take about 0.033 s off the timer.
    Frames(2);
    EXPECT_LT(owner.timer.tempoRestante, frozen);
}

TEST_F(PauseTest, APauseMenuButtonResumesThroughBackToPlayingState) {
    Tap(Key::ESCAPE);
    // This call restores the clock, the camera and the cursor; closing the menu is a separate
    // step, as a button would do it.
    ui->BackToPlayingState();
    menu->CloseMenu("pauseMenu");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(controller->cameraCanMove);
    EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::LOCKED);
    // Closed by its own controls, the menu reads as playing: the next press pauses again.
    Tap(Key::ESCAPE);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(PauseTest, PauseDoesNothingOnceTheGameIsLost) {
    // The flag is static and is cleared again by the base fixture's destructor.
    DoOnPlayerLost::lost = true;
    Tap(Key::ESCAPE);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->IsPaused());
    EXPECT_TRUE(controller->cameraCanMove);
}

TEST_F(PauseTest, AnUnregisteredPauseMenuStillPausesAndResumes) {
    // With an empty registry no id can be found, so the manager has to switch the pause menu
    // object itself.
    menu->menus.clear();
    Tap(Key::ESCAPE);
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Tap(Key::ESCAPE);
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
