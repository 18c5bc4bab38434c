// One frame of a fight: 40 zombies (the shipped zombie template, on a built nav mesh)
// chasing the player, with 30 bullets (the shipped bullet template) in flight. Reports the
// time per frame and heap allocations per frame; a flying bullet allocates nothing per step.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Templates.h"
#include "game/core/DestructableObject.h"
#include "game/core/ZombieBehaviour.h"
#include "game/weapons/BulletBehaviour.h"
#include "game/weapons/PlayerInventory.h"

namespace {

using engine::Vector3;

constexpr int ZOMBIES = 40;
constexpr int BULLETS = 30;

struct Fight {
    std::unique_ptr<engine::Runtime> runtime;
    engine::Transform* player = nullptr;
    std::vector<engine::GameObject*> bullets;
    std::string error;
};

void AddGround(engine::Runtime& runtime, const Vector3& center, const Vector3& size, bool walkable) {
    auto& object = runtime.CreateGameObject(walkable ? "Floor" : "Wall");
    object.transform().SetPosition(center);
    auto& source = object.AddComponent<engine::NavMeshSource>();
    source.size = size;
    source.walkable = walkable;
    object.AddComponent<engine::BoxCollider>().size = size;
}

Fight MakeFight(bool withZombies, bool withBullets) {
    Fight fight;
    fight.runtime = std::make_unique<engine::Runtime>();
    engine::Runtime& runtime = *fight.runtime;
    AddGround(runtime, Vector3(0, -0.5f, 0), Vector3(80, 1, 80), true);
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(i) * 1.0471976f;
        AddGround(runtime, Vector3(std::cos(angle) * 10.0f, 1, std::sin(angle) * 10.0f), Vector3(3, 2, 1),
                  false);
    }
    auto& surfaceObject = runtime.CreateGameObject("Navigation");
    auto& surface = surfaceObject.AddComponent<engine::NavMeshSurface>();
    surface.useCache = false;
    surface.buildOnStart = false;
    if (!surface.BuildNavMesh()) {
        fight.error = "navigation mesh build failed";
        return fight;
    }

    // The zombies find the player through the inventory and hit its health.
    auto& player = runtime.CreateGameObject("Player");
    player.SetTag("Player");
    player.SetLayer(7);
    player.transform().SetPosition(Vector3(0, 1, 0));
    player.AddComponent<engine::Rigidbody>().isKinematic = true;
    player.AddComponent<engine::CapsuleCollider>();
    auto& health = player.AddComponent<DestructableObject>();
    health.hp = health.startHp = 1.0e9f;
    player.AddComponent<PlayerInventory>();
    fight.player = &player.transform();

    if (withZombies) {
        auto zombie = engine::Templates::Load("templates/zombies/zombie.json");
        if (!zombie) {
            fight.error = zombie.ErrorText();
            return fight;
        }
        for (int i = 0; i < ZOMBIES; ++i) {
            const float angle = static_cast<float>(i) * 6.2831853f / ZOMBIES;
            const float radius = 22.0f + static_cast<float>(i % 4) * 3.0f;
            engine::GameObject* made = engine::Instantiate(
                zombie.Value(), Vector3(std::cos(angle) * radius, 0, std::sin(angle) * radius),
                engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
            if (!made) {
                fight.error = "zombie template did not instantiate";
                return fight;
            }
            if (auto* behaviour = made->GetComponent<ZombieBehaviour>())
                behaviour->SetRandomDestination(fight.player);
        }
    }
    if (withBullets) {
        auto bullet = engine::Templates::Load("templates/bullets/bullet.json");
        if (!bullet) {
            fight.error = bullet.ErrorText();
            return fight;
        }
        for (int i = 0; i < BULLETS; ++i) {
            // A fan of shots climbing away over the walls: nothing to hit, so they keep flying.
            const float angle = static_cast<float>(i) * 6.2831853f / BULLETS;
            // Each starts apart from the others: bullets are triggers, and two that touch both hit.
            const Vector3 direction(std::cos(angle), 0.6f, std::sin(angle));
            const Vector3 start(std::cos(angle) * 2.0f, 1.5f + static_cast<float>(i % 3) * 0.3f,
                                std::sin(angle) * 2.0f);
            engine::GameObject* made =
                engine::Instantiate(bullet.Value(), start, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
            auto* flight = made ? made->GetComponent<BulletBehaviour>() : nullptr;
            if (!flight) {
                fight.error = "bullet template has no BulletBehaviour";
                return fight;
            }
            flight->lifeTime = 1.0e9f;
            if (flight->lifeTimer) flight->lifeTimer->tempoRestante = 1.0e9f;
            flight->Initialize(start, direction, 10.0f);
            fight.bullets.push_back(made);
        }
    }
    return fight;
}

// The player walks a slow circle, so the zombies' paths keep changing.
void MovePlayer(engine::Transform& player, int frame) {
    const float t = static_cast<float>(frame) / 60.0f * 0.4f;
    player.SetPosition(Vector3(std::cos(t) * 4.0f, 1, std::sin(t) * 4.0f));
}

void RunFrames(benchmark::State& state, bool withZombies, bool withBullets) {
    engine::Log::SetConsoleEnabled(false);
    const long long atSetup = bench::AllocationCount();
    Fight fight = MakeFight(withZombies, withBullets);
    if (!fight.error.empty()) {
        state.SkipWithError(fight.error.c_str());
        return;
    }
    int frame = 0;
    // Settle the first path searches and the template's start-up before measuring.
    for (; frame < 60; ++frame) {
        MovePlayer(*fight.player, frame);
        fight.runtime->Step();
    }
    // Building the scene allocates plenty; shows the counter is live.
    state.counters["setup_allocs"] = static_cast<double>(bench::AllocationCount() - atSetup);
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        MovePlayer(*fight.player, frame++);
        fight.runtime->Step();
    }
    const long long made = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["zombies"] = withZombies ? ZOMBIES : 0;
    std::size_t flying = 0;
    for (const auto& object : fight.runtime->Objects())
        if (object->GetComponent<BulletBehaviour>()) ++flying;
    state.counters["bullets"] = static_cast<double>(flying);
}

void BM_FightFrame(benchmark::State& state) {
    RunFrames(state, true, true);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

// The bullets alone: the per-step flight must not touch the heap.
void BM_BulletsInFlight(benchmark::State& state) {
    RunFrames(state, false, true);
}
BENCHMARK(BM_BulletsInFlight)->Unit(benchmark::kMicrosecond);

// The zombies alone, to tell the two costs apart.
void BM_ZombiesChasing(benchmark::State& state) {
    RunFrames(state, true, false);
}
BENCHMARK(BM_ZombiesChasing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
