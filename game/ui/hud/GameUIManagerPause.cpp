// The pause toggle: the HUD manager's per-frame step. It reads the pause edge, which the
// input manager raises whatever the time scale, so it works while the game stands still.

#include "engine/core/Time.h"
#include "game/core/TimeManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/InputManager.h"
#include "game/ui/hud/GameUIManager.h"
#include "game/ui/menus/Menu.h"

namespace {

constexpr const char* PAUSE_MENU = "pauseMenu";
constexpr const char* PHONE_BUTTONS = "phoneButtons";
constexpr const char* UI_OBJECTS = "UIObjects";

void SetCameraCanMove(bool canMove) {
    if (FirstPersonController* controller = FirstPersonController::Singleton())
        controller->cameraCanMove = canMove;
}

}  // namespace

void GameUIManager::Update() {
    InputManager* input = InputManager::Singleton();
    if (!input || !input->GetPauseDown()) return;
    if (!IsPaused())
        Pause();
    else
        Resume();
}

void GameUIManager::Pause() {
    SetCameraCanMove(false);
    if (InputManager* input = InputManager::Singleton()) input->FreeMouse();
    engine::Time::SetTimeScale(0.0f);
    if (Menu* menu = Menu::Singleton()) menu->OpenMenu(PAUSE_MENU);
    // The paused state is the pause menu being open; a scene that forgot to register it
    // must not leave the game frozen with no way back.
    if (engine::GameObject* menuObject = pauseMenu.Get(); menuObject && !menuObject->activeSelf())
        menuObject->SetActive(true);
}

void GameUIManager::Resume() {
    BackToPlayingState();
    if (Menu* menu = Menu::Singleton()) {
        menu->CloseMenu(PAUSE_MENU);
        menu->OpenMenu(PHONE_BUTTONS);
        menu->OpenMenuNoClose(UI_OBJECTS);
    }
    if (engine::GameObject* menuObject = pauseMenu.Get(); menuObject && menuObject->activeSelf())
        menuObject->SetActive(false);
}

void GameUIManager::BackToPlayingState() {
    SetCameraCanMove(true);
    if (InputManager* input = InputManager::Singleton()) input->LockMouse();
    if (TimeManager* time = TimeManager::Instance.Get())
        time->Play();
    else
        engine::Time::SetTimeScale(1.0f);
}
