/*
 * Stops and restarts the game clock through the global time scale; the TimeManager constructed
 * last is the Instance.
 */
#include "game/core/TimeManager.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

TimeManager::TimeManager() {
    Instance = this;
}

void TimeManager::Pause() {
    engine::Time::SetTimeScale(0.0f);
}

void TimeManager::Play() {
    // Returns to normal speed, whatever the scale was before Pause.
    engine::Time::SetTimeScale(1.0f);
}

HORDA_REFLECT_COMPONENT(TimeManager, "TimeManager", engine::Component) {
    type.Method("Pause", &TimeManager::Pause);
    type.Method("Play", &TimeManager::Play);
}
