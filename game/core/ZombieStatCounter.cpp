/*
 * Forwards the first CountLose call to the LevelManager and drops later ones.
 */
#include "game/core/ZombieStatCounter.h"

#include "engine/reflect/Reflect.h"
#include "game/core/LevelManager.h"

void ZombieStatCounter::CountLose() {
    if (counted) return;
    // Set before the lookup, so a call made without a manager also uses up the one report.
    counted = true;
    if (LevelManager* manager = LevelManager::Singleton()) manager->LoseZombie();
}

HORDA_REFLECT_COMPONENT(ZombieStatCounter, "ZombieStatCounter", engine::Component) {
    type.Method("CountLose", &ZombieStatCounter::CountLose);
}
