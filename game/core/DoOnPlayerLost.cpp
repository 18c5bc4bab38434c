/*
 * Ends the game for the player that carries the handler. Lose, callable by name through
 * reflection, passes itself to Defeat::Lose, which does the work. Each manager or component is
 * checked before use, so a scene without one skips that step and still reaches the flag.
 */
#include "game/core/DoOnPlayerLost.h"

#include "engine/reflect/Reflect.h"
#include "game/core/Defeat.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveStatsRecord.h"
#include "game/core/TimeManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/InputManager.h"

void Defeat::Lose(DoOnPlayerLost& handler) {
    // The record is the round being played when the player fell, not the last one completed.
    if (LevelManager* level = LevelManager::Singleton()) {
        SaveStatsRecord::RaiseRoundRecord(level->GetRound());
    }
    if (TimeManager::Instance) TimeManager::Instance->Pause();
    // Looked up on the handler's own object, so the handler has to sit beside the controller it
    // disables.
    if (FirstPersonController* controller = handler.GetComponent<FirstPersonController>())
        controller->SetEnabled(false);
    if (InputManager* input = InputManager::Singleton()) input->FreeMouse();
    DoOnPlayerLost::lost = true;
}

void DoOnPlayerLost::Lose() {
    Defeat::Lose(*this);
}

HORDA_REFLECT_COMPONENT(DoOnPlayerLost, "DoOnPlayerLost", engine::Component) {
    type.Method("Lose", &DoOnPlayerLost::Lose);
}
