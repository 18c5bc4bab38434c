#include "game/core/GameSceneManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"

void GameSceneManager::LoadScene(int index) {
    // Defeat and the pause leave the clock stopped; a new run or the menu must not start frozen.
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(index);
}

void GameSceneManager::Quit() {
    if (engine::Runtime* runtime = engine::Runtime::Find()) runtime->Quit();
}

HORDA_REFLECT_COMPONENT(GameSceneManager, "GameSceneManager", engine::Component) {
    type.Method("LoadScene", &GameSceneManager::LoadScene);
    type.Method("Quit", &GameSceneManager::Quit);
}
