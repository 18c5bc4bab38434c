// Navigation cost per frame: a wave of agents chasing one moving target across a level
// with walls, the situation of every zombie round. One iteration is one whole frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"

namespace {

using engine::Vector3;

struct Level {
    std::unique_ptr<engine::Runtime> runtime;
    engine::Transform* target = nullptr;
    std::vector<engine::NavMeshAgent*> agents;
};

void AddBox(engine::Runtime& runtime, const Vector3& center, const Vector3& size, bool walkable) {
    auto& object = runtime.CreateGameObject("box");
    object.transform().SetPosition(center);
    auto& source = object.AddComponent<engine::NavMeshSource>();
    source.size = size;
    source.walkable = walkable;
}

Level MakeLevel(int agentCount) {
    Level level;
    level.runtime = std::make_unique<engine::Runtime>();
    engine::Runtime& runtime = *level.runtime;
    AddBox(runtime, Vector3(0, -0.5f, 0), Vector3(60, 1, 60), true);
    // A ring of wall pieces the crowd has to flow around.
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.785398f;
        AddBox(runtime, Vector3(std::cos(angle) * 12.0f, 1, std::sin(angle) * 12.0f), Vector3(4, 2, 1),
               false);
    }
    auto& surfaceObject = runtime.CreateGameObject("surface");
    auto& surface = surfaceObject.AddComponent<engine::NavMeshSurface>();
    surface.useCache = false;
    surface.buildOnStart = false;
    if (!surface.BuildNavMesh()) return level;

    level.target = &runtime.CreateGameObject("player").transform();
    for (int i = 0; i < agentCount; ++i) {
        auto& zombie = runtime.CreateGameObject("zombie");
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(agentCount);
        zombie.transform().SetPosition(Vector3(std::cos(angle) * 25.0f, 0, std::sin(angle) * 25.0f));
        auto& agent = zombie.AddComponent<engine::NavMeshAgent>();
        agent.SetFollowTarget(level.target);
        level.agents.push_back(&agent);
    }
    return level;
}

// The target walks a circle through the wall ring, so paths keep changing.
void MoveTarget(engine::Transform& target, int frame) {
    const float t = static_cast<float>(frame) / 60.0f * 0.5f;
    target.SetPosition(Vector3(std::cos(t) * 14.0f, 0, std::sin(t) * 14.0f));
}

void BM_CrowdChasesMovingTarget(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Level level = MakeLevel(static_cast<int>(state.range(0)));
    if (!level.target) {
        state.SkipWithError("navigation mesh build failed");
        return;
    }
    int frame = 0;
    // Let the first searches settle so the measured frames are steady chasing.
    for (; frame < 60; ++frame) {
        MoveTarget(*level.target, frame);
        level.runtime->Step();
    }
    for (auto _ : state) {
        MoveTarget(*level.target, frame++);
        level.runtime->Step();
    }
    state.counters["agents"] = static_cast<double>(level.agents.size());
}
BENCHMARK(BM_CrowdChasesMovingTarget)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BuildLevelMesh(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        Level level = MakeLevel(0);
        benchmark::DoNotOptimize(level.target);
    }
}
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
