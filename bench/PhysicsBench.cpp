// Physics cost in the situations a round produces: one frame with 60 bodies tumbling over
// a floor while 40 agents chase a moving target, and batches of 1,000 ray and sphere casts
// (the aim ray and every bullet's sweep) against a level-sized triangle mesh.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr float LEVEL_SIZE = 120.0f;
constexpr int GRID = 60;  // 60 x 60 cells, two triangles each

// A rolling terrain of 7,200 triangles with wall rows, about the size of a town square level.
void AddLevelMesh(engine::Runtime& runtime) {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    const float cell = LEVEL_SIZE / GRID;
    for (int z = 0; z <= GRID; ++z)
        for (int x = 0; x <= GRID; ++x) {
            const float px = -LEVEL_SIZE / 2 + x * cell;
            const float pz = -LEVEL_SIZE / 2 + z * cell;
            const bool wall = (x % 12 == 6) && (z % 20 < 14);
            vertices.emplace_back(px, 0.3f * std::sin(px * 0.2f) * std::cos(pz * 0.2f) + (wall ? 3.0f : 0.0f),
                                  pz);
        }
    for (int z = 0; z < GRID; ++z)
        for (int x = 0; x < GRID; ++x) {
            const std::uint32_t a = z * (GRID + 1) + x, b = a + 1, c = a + GRID + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});  // faces up
        }
    runtime.CreateGameObject("level").AddComponent<engine::MeshCollider>().SetMesh(std::move(vertices),
                                                                                   std::move(indices));
}

struct Round {
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    engine::Transform* target = nullptr;
};

Round MakeRound(int bodies, int agents) {
    Round round;
    engine::Runtime& runtime = *round.runtime;
    auto& floor = runtime.CreateGameObject("floor");
    floor.transform().SetPosition(Vector3(0, -0.5f, 0));
    floor.AddComponent<engine::BoxCollider>().size = Vector3(60, 1, 60);
    auto& source = floor.AddComponent<engine::NavMeshSource>();
    source.size = Vector3(60, 1, 60);
    auto& surface = runtime.CreateGameObject("surface").AddComponent<engine::NavMeshSurface>();
    surface.useCache = false;
    surface.buildOnStart = false;
    if (!surface.BuildNavMesh()) return round;

    for (int i = 0; i < bodies; ++i) {
        auto& body = runtime.CreateGameObject("crate");
        body.transform().SetPosition(Vector3(static_cast<float>(i % 8) * 1.5f - 6.0f,
                                             1.0f + static_cast<float>(i / 8),
                                             static_cast<float>(i % 5) - 2.0f));
        if (i % 2)
            body.AddComponent<engine::BoxCollider>();
        else
            body.AddComponent<engine::SphereCollider>();
        body.AddComponent<engine::Rigidbody>();
    }
    round.target = &runtime.CreateGameObject("player").transform();
    for (int i = 0; i < agents; ++i) {
        auto& zombie = runtime.CreateGameObject("zombie");
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(agents);
        zombie.transform().SetPosition(Vector3(std::cos(angle) * 25.0f, 0, std::sin(angle) * 25.0f));
        zombie.AddComponent<engine::NavMeshAgent>().SetFollowTarget(round.target);
    }
    return round;
}

void BM_FrameWithBodiesAndAgents(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Round round = MakeRound(60, 40);
    if (!round.target) {
        state.SkipWithError("navigation mesh build failed");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) / 120.0f;
        round.target->SetPosition(Vector3(std::cos(t) * 10.0f, 0, std::sin(t) * 10.0f));
        round.runtime->Step();
    }
}
BENCHMARK(BM_FrameWithBodiesAndAgents)->Unit(benchmark::kMicrosecond);

// Directions spread over the level from head height, as aim rays and bullet sweeps go.
std::vector<Vector3> CastDirections() {
    std::vector<Vector3> out;
    for (int i = 0; i < 1000; ++i) {
        const float yaw = static_cast<float>(i) * 2.399963f;  // golden angle
        const float pitch = -0.05f - 0.4f * static_cast<float>(i % 10) / 10.0f;
        out.push_back(glm::normalize(Vector3(std::cos(yaw), pitch, std::sin(yaw))));
    }
    return out;
}

// 1,000 queries per iteration from head height against the level mesh; `cast` makes one.
template <class Cast>
void CastsOnLevelMesh(benchmark::State& state, Cast cast) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime;
    AddLevelMesh(runtime);
    runtime.Step();
    const std::vector<Vector3> directions = CastDirections();
    const Vector3 eye(0, 1.7f, 0);
    int hits = 0;
    for (auto _ : state) {
        for (const Vector3& d : directions) {
            engine::RaycastHit hit;
            hits += cast(eye, d, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    // Seconds per single query (printed with an SI prefix: "7u" is 7 microseconds).
    state.counters["perQuery"] =
        benchmark::Counter(static_cast<double>(directions.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ThousandRaycastsOnLevelMesh(benchmark::State& state) {
    CastsOnLevelMesh(state, [](const Vector3& eye, const Vector3& d, engine::RaycastHit& hit) {
        return engine::Physics::Raycast(eye, d, hit, 100.0f);
    });
}
BENCHMARK(BM_ThousandRaycastsOnLevelMesh)->Unit(benchmark::kMicrosecond);

void BM_ThousandSphereCastsOnLevelMesh(benchmark::State& state) {
    // One fixed step of a fast bullet: about a metre of travel with a 5 cm radius.
    CastsOnLevelMesh(state, [](const Vector3& eye, const Vector3& d, engine::RaycastHit& hit) {
        return engine::Physics::SphereCast(eye + d * 3.0f, 0.05f, d, hit, 1.0f);
    });
}
BENCHMARK(BM_ThousandSphereCastsOnLevelMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
