#include "game/core/TimeManager.h"

#include "engine/core/Time.h"

TimeManager::TimeManager() { Instance = this; }

void TimeManager::Pause() { engine::Time::SetTimeScale(0.0f); }

void TimeManager::Play() { engine::Time::SetTimeScale(1.0f); }
