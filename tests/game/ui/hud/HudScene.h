/*
 * Assembles a complete HUD for gtest fixtures to derive from. The constructor resets the shared
 * static state, creates the widgets, hands them to the manager while its object is inactive, and
 * activates that object last. Tests then script keys on the backend and advance time with Frame,
 * Frames or Tap, and read the results from the widget pointers kept here. The time scale, the
 * cursor and the lost flag are static and outlast the runtime, so the destructor puts them back
 * for the next test.
 */
#pragma once
// A heads-up display built in code: the HUD manager with its money, ammunition and round
// labels, three gun slots with a selection frame, the buy tip and the pause menu, on a
// runtime whose input runs on the scripted backend.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"

namespace hudtest {

// The wiring is done in the constructor and not in SetUp, so the constructor of a derived fixture
// can already use the finished HUD.
class HudScene : public ::testing::Test {
protected:
    HudScene() {
        // The lost flag and the time scale are static, so a value left by an earlier test would
        // otherwise carry over.
        DoOnPlayerLost::lost = false;
        engine::Time::SetTimeScale(1.0f);
        engine::GameObject& hud = runtime.CreateGameObject("HUD");
        // Inactive until everything is assigned, so the manager does not come alive with empty
        // references.
        hud.SetActive(false);
        ui = &hud.AddComponent<GameUIManager>();
        moneyText = &Label("money");
        ammoText = &Label("ammo");
        roundText = &Label("round");
        ui->moneyText = moneyText;
        ui->ammoText = ammoText;
        ui->roundText = roundText;
        ui->defaultInventoryIcon = "emptySlot";
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& slot = runtime.CreateGameObject("slot " + std::to_string(i));
            // The slots stand at x 100, 200 and 300. Their y and z differ from the frame's, so a
            // test can see which coordinates a selection copies.
            slot.transform().SetPosition({100.0f * static_cast<float>(i + 1), 40.0f, 0.0f});
            slots.push_back(&slot.AddComponent<engine::Image>());
            ui->inventorySlots.emplace_back(slots.back());
        }
        selectFrame = &runtime.CreateGameObject("select");
        selectFrame->transform().SetPosition({100.0f, 55.0f, 2.0f});
        ui->inventorySelect = selectFrame;
        buyTip = &runtime.CreateGameObject("buyTip");
        buyTip->SetActive(false);
        ui->buyTipObj = buyTip;
        pauseMenu = &runtime.CreateGameObject("pause");
        pauseMenu->SetActive(false);
        ui->pauseMenu = pauseMenu;
        // This must stay last, since it brings the manager to life with all its references set.
        hud.SetActive(true);
    }
    ~HudScene() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Cursor::SetLockState(engine::CursorLockMode::NONE);
        engine::Cursor::SetVisible(true);
        DoOnPlayerLost::lost = false;
    }

    engine::Text& Label(const std::string& name) {
        return runtime.CreateGameObject(name).AddComponent<engine::Text>();
    }
    InputManager& AddInputManager() {
        return runtime.CreateGameObject("InputManager").AddComponent<InputManager>();
    }

    /// One frame at the headless frame time (1/60 s).
    void Frame() { runtime.Step(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }
    /// Presses and releases a key over two frames.
    void Tap(engine::Key key) {
        // The key is down for one whole frame and up for the next, so a following Tap counts as a
        // new press.
        backend.PressKey(key);
        Frame();
        backend.ReleaseKey(key);
        Frame();
    }

    // The order of these three members matters: input is fetched from the runtime and backend from
    // input, each in its own initialiser.
    engine::Runtime runtime;
    engine::InputSystem& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    engine::TestInputBackend& backend = input.UseTestBackend();
    // This pointer and those below do not own anything. The runtime owns the objects, and a
    // pointer is stale once its object has been destroyed.
    GameUIManager* ui = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Text* ammoText = nullptr;
    engine::Text* roundText = nullptr;
    std::vector<engine::Image*> slots;
    engine::GameObject* selectFrame = nullptr;
    engine::GameObject* buyTip = nullptr;
    engine::GameObject* pauseMenu = nullptr;
};

}  // namespace hudtest
