#pragma once
// The round manager: spawns each round's zombies on a fixed rhythm, counts the kills and
// opens the next, bigger and tougher round after a short pause. Round 10 opens with the boss.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRef.h"
#include "game/core/vorlan/Timer.h"

/// A callback taking the new round number.
using INTDELEGATE = engine::Event<int>;

class LevelManager : public engine::Component {
public:
    /// Cap on living zombies: at or above it both timers stand still.
    static constexpr int MAXZOMBIES = 40;

    /// Cached instance for Singleton.
    static inline engine::Ref<LevelManager> Instance;
    /// The cached instance, or the first active LevelManager of the scene (then cached); null when none.
    static LevelManager* Singleton();

    /// Interval between two spawns.
    Vorlan::Timer::Timer spawnTimer{1.2f};
    /// Spawn interval of each round from round 1, the last for every later round, so the
    /// first rounds can come slower; empty keeps spawnTimer's 1.2 s throughout.
    std::vector<float> spawnIntervals;
    /// Pause between two rounds.
    Vorlan::Timer::Timer changeRoundTimer{3.0f};

    int round = 1;
    /// Zombies added to the quota at each new round.
    int aumentoZumbisPorRound = 5;
    /// Hit points added to the per-zombie bonus at each new round.
    float aumentoHpBonus = 5.0f;
    /// Zombies created in the current round.
    int spawnedZombiesInRound = 0;
    /// The round's quota: zombies to create, and kills that end the round.
    int quantiaZumbis = 5;
    /// Extra hit points of every zombie created in the current round.
    float hpBonus = 0.0f;

    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::TemplateRef> zombieTemplates;
    std::vector<engine::TemplateRef> specialZombies;
    engine::TemplateRef boss;
    /// Weight (0 to 100) of each special zombie, index for index with specialZombies.
    std::vector<float> specialZombiesChance;

    /// Kills counted in the current round.
    int zombiesKilledInRound = 0;
    /// True during the pause between rounds.
    bool changingRound = false;
    /// The round that opens with the boss.
    int bossRound = 10;
    /// Zombies currently alive.
    int qtdZumbisVivos = 0;
    int qtdSpawnadaBossRound = 0;
    int qtdMaxBossNoRound = 1;
    bool finishedSpawningBosses = false;

    /// Raised with the new round number when a round ends.
    INTDELEGATE onChangedRound;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    int GetRound() const { return round; }
    int GetAumentoZumbisPorRound() const { return aumentoZumbisPorRound; }
    float GetAumentoHpBonus() const { return aumentoHpBonus; }
    int GetZombiesKilledInRound() const { return zombiesKilledInRound; }
    void SetZombiesKilledInRound(int value) { zombiesKilledInRound = value; }

    /// Counts one kill and ends the round when its quota is reached.
    void KilledZombie();
    /// One zombie fewer alive.
    void LoseZombie();
    /// Ends the round if its quota has been killed; true if it did.
    bool StartChangeRound();
    /// Ends the pause between rounds.
    void FinishChangingRound();
    /// Creates one zombie at a random spawn point.
    void SpawnPeriodicZombie();
    /// The template of the next spawn: the boss at the start of the boss round, else a random one.
    engine::TemplateRef GetZombie();
    /// An ordinary template, or about one time in five a special one picked by weight.
    engine::TemplateRef GetRandomZombie();
    /// The position of a spawn point drawn at random.
    engine::Vector3 GetRandomSpawnPoint();
    /// Advances the round counters without event, display refresh or pause.
    void AumentaRound();

private:
    /// Gives spawnTimer the current round's interval from spawnIntervals.
    void ApplySpawnInterval();
};
