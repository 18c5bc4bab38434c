/*
 * Runs the round cycle from two timers and one kill event. Update ticks the spawn timer until the
 * quota has been created; kills then reach KilledZombie, and the one that fills the quota raises
 * the round and starts the pause. The pause timer ends in FinishChangingRound, which clears the
 * counters so that spawning resumes. Created, killed and living zombies are counted separately,
 * and the living count comes down only through LoseZombie.
 */
#include "game/core/LevelManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "game/core/DestructableObject.h"
#include "game/core/ZombieBehaviour.h"
#include "game/economy/GetMoneyOnDestroy.h"
#include "game/ui/hud/GameUIManager.h"

namespace {

// A scene without a HUD still plays; the round is just not displayed.
void ShowRound(int round) {
    if (GameUIManager* hud = GameUIManager::Singleton()) hud->RefreshRound(round);
}

}  // namespace

LevelManager* LevelManager::Singleton() {
    if (!Instance) Instance = engine::FindObjectOfType<LevelManager>();
    return Instance.Get();
}

void LevelManager::OnEnable() {
    spawnTimer.OnTimerEnd.Add(this, &LevelManager::SpawnPeriodicZombie);
    changeRoundTimer.OnTimerEnd.Add(this, &LevelManager::FinishChangingRound);
    // Every destroyed GetMoneyOnDestroy counts, whoever created it.
    GetMoneyOnDestroy::onGotDestroyed.Add(this, &LevelManager::KilledZombie);
}

void LevelManager::OnDisable() {
    spawnTimer.OnTimerEnd.Remove(this, &LevelManager::SpawnPeriodicZombie);
    changeRoundTimer.OnTimerEnd.Remove(this, &LevelManager::FinishChangingRound);
    GetMoneyOnDestroy::onGotDestroyed.Remove(this, &LevelManager::KilledZombie);
}

void LevelManager::Start() {
    ApplySpawnInterval();
    ShowRound(round);
}

void LevelManager::ApplySpawnInterval() {
    if (spawnIntervals.empty()) return;
    // Round 1 uses entry 0. With three intervals, round 5 gives min(4, 2) = 2, the last entry. The
    // inner max keeps a round below 1 from turning into a huge unsigned index.
    const std::size_t index =
        std::min(static_cast<std::size_t>(std::max(round, 1) - 1), spawnIntervals.size() - 1);
    spawnTimer.SetDuration(spawnIntervals[index]);
}

void LevelManager::Update() {
    // A full house freezes the whole round, pause included.
    if (qtdZumbisVivos >= MAXZOMBIES) return;
    if (changingRound) {
        // Reset on each frame of the pause, so the new round's first zombie waits a full interval.
        spawnTimer.Reset();
        changeRoundTimer.Tick(engine::Time::deltaTime());
    } else if (spawnedZombiesInRound < quantiaZumbis) {
        spawnTimer.Tick(engine::Time::deltaTime());
    }
}

// Leaves qtdZumbisVivos alone: a death must also reach LoseZombie, or the living count climbs to
// the cap and Update stops.
void LevelManager::KilledZombie() {
    zombiesKilledInRound += 1;
    StartChangeRound();
}

void LevelManager::LoseZombie() {
    qtdZumbisVivos -= 1;
}

bool LevelManager::StartChangeRound() {
    if (zombiesKilledInRound < quantiaZumbis) return false;
    AumentaRound();
    // Listeners see the new round, quota and bonus, but changingRound is still false while they
    // run.
    onChangedRound.Invoke(round);
    ShowRound(round);
    changingRound = true;
    return true;
}

void LevelManager::AumentaRound() {
    // The boss state is cleared for each round, ready for the one that matches bossRound.
    finishedSpawningBosses = false;
    qtdSpawnadaBossRound = 0;
    round += 1;
    // With the default values round 3 has a quota of 5 + 5 + 5 = 15 and a bonus of 10 hit points.
    quantiaZumbis += aumentoZumbisPorRound;
    hpBonus += aumentoHpBonus;
    ApplySpawnInterval();
}

void LevelManager::FinishChangingRound() {
    // Kills made during the pause belong to no round.
    zombiesKilledInRound = 0;
    spawnedZombiesInRound = 0;
    changeRoundTimer.Reset();
    changingRound = false;
}

void LevelManager::SpawnPeriodicZombie() {
    const engine::TemplateRef chosen = GetZombie();
    const engine::Vector3 position = GetRandomSpawnPoint();
    engine::GameObject* zombie =
        chosen ? engine::Instantiate(chosen, position, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) : nullptr;
    if (!zombie) {
        // A broken template spawns nothing and uses up nothing; the next interval tries again.
        engine::Log::Error("LevelManager: no zombie template to spawn");
        spawnTimer.Reset();
        return;
    }
    if (auto* health = zombie->GetComponent<DestructableObject>()) {
        health->Initialize();
        // The maximum goes up first, so healing by the same amount stays within it.
        health->IncreaseMaxHp(hpBonus);
        health->Heal(hpBonus);
    }
    if (auto* behaviour = zombie->GetComponent<ZombieBehaviour>()) {
        // Without a tagged player the zombie keeps the target it took when enabled.
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            behaviour->SetRandomDestination(&player->transform());
    }
    // Counted only once the zombie exists. The first count stops spawning at the quota, the second
    // at MAXZOMBIES.
    spawnedZombiesInRound += 1;
    qtdZumbisVivos += 1;
    spawnTimer.Reset();
}

engine::TemplateRef LevelManager::GetZombie() {
    // With qtdMaxBossNoRound at 1, the first call of the round returns the boss; the second sets
    // finishedSpawningBosses and, like later ones, falls through to a random template. The boss
    // takes one place in the round's quota.
    if (round == bossRound) {
        if (qtdSpawnadaBossRound >= qtdMaxBossNoRound) {
            finishedSpawningBosses = true;
        } else if (!finishedSpawningBosses) {
            qtdSpawnadaBossRound += 1;
            return boss;
        }
    }
    return GetRandomZombie();
}

engine::TemplateRef LevelManager::GetRandomZombie() {
    engine::Random::InitState(engine::Clock::Millisecond());
    // Rolls run from 0 to 99, so 0 to 20 choose a special zombie: 21 in 100.
    const int r = engine::Random::Range(0, 100);
    // A level without special zombies spawns ordinary ones only.
    if (r > 20 || specialZombies.empty()) {
        if (zombieTemplates.empty()) return {};
        const int index = engine::Random::Range(0, static_cast<int>(zombieTemplates.size()));
        return zombieTemplates[static_cast<std::size_t>(index)];
    }

    // The added 1 avoids the first roll's seed within the same millisecond, which would repeat
    // that roll and never give more than 20.
    engine::Random::InitState(engine::Clock::Millisecond() + 1);
    float c = static_cast<float>(engine::Random::Range(0, 100));
    assert(specialZombiesChance.size() <= specialZombies.size());
    // Still bounds the loop in builds where NDEBUG removes the assert.
    const std::size_t weights = std::min(specialZombiesChance.size(), specialZombies.size());
    for (std::size_t i = 0; i < weights; ++i) {
        // Weights are consecutive ranges over 0..99; a roll on a boundary goes to the earlier one.
        if (c <= specialZombiesChance[i]) return specialZombies[i];
        // With weights 50 and 50, a roll of 70 fails the first test, becomes 20 and picks the
        // second.
        c -= specialZombiesChance[i];
    }
    // Reached when the weights do not cover the roll, such as 30 and 30 with a roll of 80. The
    // list is known not to be empty here, so front() is valid.
    engine::Log::Error("NENHUM");
    return specialZombies.front();
}

engine::Vector3 LevelManager::GetRandomSpawnPoint() {
    engine::Random::InitState(engine::Clock::Millisecond());
    if (spawnPoints.empty()) return engine::Vector3(0.0f);
    const int index = engine::Random::Range(0, static_cast<int>(spawnPoints.size()));
    const engine::Ref<engine::Transform>& point = spawnPoints[static_cast<std::size_t>(index)];
    // An unset or destroyed spawn point falls back to the origin, as an empty list does.
    return point ? point->position() : engine::Vector3(0.0f);
}

HORDA_REFLECT_COMPONENT(LevelManager, "LevelManager", engine::Component) {
    type.Field("aumentoZumbisPorRound", &LevelManager::aumentoZumbisPorRound);
    type.Field("aumentoHpBonus", &LevelManager::aumentoHpBonus);
    type.Field("spawnPoints", &LevelManager::spawnPoints);
    type.Field("zombieTemplates", &LevelManager::zombieTemplates);
    type.Field("specialZombies", &LevelManager::specialZombies);
    type.Field("boss", &LevelManager::boss);
    type.Field("specialZombiesChance", &LevelManager::specialZombiesChance);
    type.Field("spawnIntervals", &LevelManager::spawnIntervals);
    type.Method("KilledZombie", &LevelManager::KilledZombie);
    type.Method("LoseZombie", &LevelManager::LoseZombie);
    type.Method("StartChangeRound", &LevelManager::StartChangeRound);
    type.Method("FinishChangingRound", &LevelManager::FinishChangingRound);
    type.Method("SpawnPeriodicZombie", &LevelManager::SpawnPeriodicZombie);
    type.Method("AumentaRound", &LevelManager::AumentaRound);
}
