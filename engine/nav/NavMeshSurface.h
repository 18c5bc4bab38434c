#pragma once
// NavMeshSurface: builds the level's navigation mesh from every active NavMeshSource and
// hands it to the navigation service. A build whose geometry and settings match an
// earlier one loads that mesh from the on-disk cache instead of rebuilding it.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Result.h"

namespace engine {

/// The navigation mesh of a level and the agent it is built for. Its mesh is the one
/// agents walk on while the surface is enabled; disabling or removing it takes it away.
class NavMeshSurface : public Component {
public:
    /// Floors stay this far from walls, metres.
    float agentRadius = 0.5f;
    /// Clearance needed under ceilings, metres.
    float agentHeight = 2.0f;
    /// Tallest step walked up, metres.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable floor, degrees from horizontal (below 90).
    float agentMaxSlope = 45.0f;
    /// Horizontal sampling step, metres: smaller follows walls closer and builds slower.
    float cellSize = 0.25f;
    /// Vertical sampling step, metres.
    float cellHeight = 0.1f;
    /// True builds (or loads) the mesh when the component starts.
    bool buildOnStart = true;
    /// False skips the disk cache: every build is a real build and nothing is written.
    bool useCache = true;

    /// Gathers the geometry of enabled NavMeshSources on active objects, loads the mesh for
    /// it from the cache or builds (and caches) it, and makes it the level's mesh when the
    /// surface is enabled. A cache file that cannot be used is rebuilt with a warning. Fails
    /// with the reason when there is no usable geometry; the previous mesh then stays.
    Status BuildNavMesh();
    /// True when the last successful build came from the cache.
    bool LastBuildWasCached() const { return lastCached; }
    /// True once a build succeeded.
    bool HasNavMesh() const { return !data.empty(); }

    /// Folder of cached meshes for every surface; an empty path restores the default.
    static void SetCacheDir(std::filesystem::path folder);
    /// The folder in use: the one set, else DefaultCacheDir().
    static std::filesystem::path CacheDir();
    /// $XDG_CACHE_HOME/horda/navmesh, else ~/.cache/horda/navmesh, else one in the temp folder.
    static std::filesystem::path DefaultCacheDir();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Status Install();

    std::vector<std::uint8_t> data;
    bool lastCached = false;
};

}  // namespace engine
