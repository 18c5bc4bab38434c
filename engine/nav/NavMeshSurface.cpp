/*
 * Collects source geometry, obtains mesh bytes for it from the cache or the builder, and installs
 * them in the navigation service. The bytes stay in `data`, so disabling and enabling the surface
 * reinstalls them without another build. BuildNavMesh swaps new bytes in before Install, which
 * reads `data`, and swaps the previous ones back when Install fails. Start and OnEnable have no
 * caller to report to, so they log their errors.
 */
#include "engine/nav/NavMeshSurface.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// One folder shared by every surface. Being a function-local static, it is created on first use
// and does not depend on the initialisation order of other globals.
std::filesystem::path& ChosenCacheDir() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void NavMeshSurface::SetCacheDir(std::filesystem::path folder) {
    ChosenCacheDir() = std::move(folder);
}

std::filesystem::path NavMeshSurface::CacheDir() {
    const auto& chosen = ChosenCacheDir();
    return chosen.empty() ? DefaultCacheDir() : chosen;
}

std::filesystem::path NavMeshSurface::DefaultCacheDir() {
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "horda" / "navmesh";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "horda" / "navmesh";
    std::error_code error;
    return std::filesystem::temp_directory_path(error) / "horda" / "navmesh";
}

Status NavMeshSurface::BuildNavMesh() {
    NavMeshBuilder::Geometry geometry;
    for (const NavMeshSource* source : FindObjectsOfType<NavMeshSource>()) {
        if (!source->IsEnabled()) continue;
        source->AppendWorldTriangles(geometry.vertices, geometry.triangles);
        // resize fills only the entries it adds, so earlier sources keep their flags. A walkable
        // box gives 12 ones; a blocking source of 2 triangles after it extends the list to 14 with
        // two zeros.
        geometry.walkable.resize(geometry.triangles.size() / 3, source->walkable ? 1 : 0);
    }
    NavMeshBuilder::Settings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentMaxClimb;
    settings.agentMaxSlope = agentMaxSlope;
    settings.cellSize = cellSize;
    settings.cellHeight = cellHeight;

    const std::uint64_t hash = NavMeshBuilder::Hash(geometry, settings);
    const std::filesystem::path file = NavMeshCache::FileFor(CacheDir(), hash);
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined counts as absent and
    // leads to a build.
    if (useCache && std::filesystem::exists(file, error)) {
        auto loaded = NavMeshCache::Load(file, hash);
        if (loaded) {
            std::vector<std::uint8_t> previous = std::exchange(data, std::move(loaded).Value());
            if (Status installed = Install()) {
                lastCached = true;
                return {};
            } else {
                data = std::move(previous);
                Log::Warning("navigation mesh cache " + file.string() + ": " + installed.ErrorText() +
                             "; rebuilding");
            }
        } else {
            Log::Warning(loaded.ErrorText() + "; rebuilding");
        }
    }

    auto built = NavMeshBuilder::Build(geometry, settings);
    if (!built) return Error{built.ErrorText()};
    std::vector<std::uint8_t> previous = std::exchange(data, std::move(built).Value());
    if (Status installed = Install(); !installed) {
        data = std::move(previous);
        return installed;
    }
    lastCached = false;
    if (useCache) {
        // Saving comes after Install, so bytes the service refused are not cached. The mesh is
        // already in use by now, so a failed save is only a warning.
        if (Status saved = NavMeshCache::Save(file, hash, data); !saved) Log::Warning(saved.ErrorText());
    }
    return {};
}

// On an inactive surface this succeeds without touching the service: the build counts as done, and
// OnEnable installs the bytes later. Passing `this` marks the mesh as this surface's own for
// ClearNavMesh.
Status NavMeshSurface::Install() {
    if (!IsActiveAndEnabled()) return {};
    NavWorld* world = NavWorld::Instance();
    if (!world) return Error{"no runtime to hold the navigation mesh"};
    return world->LoadNavMesh(data, this);
}

void NavMeshSurface::Start() {
    if (!buildOnStart) return;
    if (Status built = BuildNavMesh(); !built) Log::Error(built.ErrorText());
}

void NavMeshSurface::OnEnable() {
    // Nothing has been built yet; Start or an explicit BuildNavMesh supplies the first mesh.
    if (data.empty()) return;
    if (Status installed = Install(); !installed) Log::Error(installed.ErrorText());
}

void NavMeshSurface::OnDisable() {
    // The runtime may be tearing down: look the service up without making one.
    if (Runtime* runtime = Runtime::Find())
        if (NavWorld* world = runtime->GetSubsystem<NavWorld>()) world->ClearNavMesh(this);
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::NavMeshSurface, "NavMeshSurface", engine::Component) {
    type.Field("agentRadius", &engine::NavMeshSurface::agentRadius);
    type.Field("agentHeight", &engine::NavMeshSurface::agentHeight);
    type.Field("agentMaxClimb", &engine::NavMeshSurface::agentMaxClimb);
    type.Field("agentMaxSlope", &engine::NavMeshSurface::agentMaxSlope);
    type.Field("cellSize", &engine::NavMeshSurface::cellSize);
    type.Field("cellHeight", &engine::NavMeshSurface::cellHeight);
    type.Field("buildOnStart", &engine::NavMeshSurface::buildOnStart);
    type.Field("useCache", &engine::NavMeshSurface::useCache);
}
