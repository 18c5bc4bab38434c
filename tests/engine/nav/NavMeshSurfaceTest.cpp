/*
 * Covers how navigation meshes are made from scene geometry, stored on disk and lent to the
 * navigation world. A surface gathers the sources in its scene, then loads a mesh cached for the
 * same inputs or builds one and saves it, and while enabled it makes that mesh available for path
 * and position queries. The tests change the inputs or damage the files between builds and look at
 * the build status, the cache folder and the queries. The last ones go below the surface, to field
 * decoding, the cache files and the loading of raw bytes.
 */
#include "engine/nav/NavMeshSurface.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavWorld.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/nav/NavTestScene.h"

namespace horda::test {
namespace {

using engine::NavMeshSource;
using engine::NavMeshSurface;
using engine::NavWorld;

// A folder not created yet counts as empty, because directory_iterator throws on a missing path.
// The order of the files is unspecified.
std::vector<std::filesystem::path> CacheFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// The walk from one side of the wall to the other: it exists and goes round the wall.
void ExpectWalkAroundWall(const NavWorld& world) {
    std::vector<Vector3> corners;
    ASSERT_TRUE(world.CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), corners));
    // Start and end alone would be a straight line, so a way round needs at least one corner
    // between them.
    ASSERT_GE(corners.size(), 3u);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_FALSE(InsideWallFootprint(corners[i]));
        // Each straight leg clears the wall too (sampled along the leg).
        if (i == 0) continue;
        // Adding 0.05 repeatedly may stop just short of 1, but the far end is the corner checked
        // above.
        for (float t = 0.0f; t <= 1.0f; t += 0.05f)
            EXPECT_FALSE(InsideWallFootprint(corners[i - 1] + (corners[i] - corners[i - 1]) * t));
    }
}

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    // Declared before the runtime and so destroyed after it: the folder outlives everything in the
    // scene that may use it.
    ScopedCacheDir cache;
    engine::Runtime runtime;
};

TEST_F(NavMeshSurfaceTest, SameInputsLoadFromTheCacheAndChangedInputsRebuild) {
    struct Change {
        const char* name;
        std::function<void(NavMeshSurface&, NavMeshSource& wall)> apply;
    };
    // The changes pile up and none is undone, so each gives a combination not built before; going
    // back to an earlier one would be found in the cache.
    const Change changes[] = {
        {"agent radius", [](NavMeshSurface& s, NavMeshSource&) { s.agentRadius = 0.6f; }},
        {"cell size", [](NavMeshSurface& s, NavMeshSource&) { s.cellSize = 0.2f; }},
        {"wall moved", [](NavMeshSurface&, NavMeshSource& w) { w.transform().Translate(Vector3(0, 0, 1)); }},
        {"wall resized", [](NavMeshSurface&, NavMeshSource& w) { w.size.x += 1.0f; }},
        {"wall walkable", [](NavMeshSurface&, NavMeshSource& w) { w.walkable = true; }},
        {"wall disabled", [](NavMeshSurface&, NavMeshSource& w) { w.SetEnabled(false); }},
    };
    AddFloor(runtime);
    NavMeshSource& wall = AddWall(runtime);
    NavMeshSurface& surface = AddSurface(runtime, true);
    NavWorld& world = *NavWorld::Instance();

    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_FALSE(surface.LastBuildWasCached());
    ASSERT_EQ(CacheFiles(cache.path).size(), 1u);
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_TRUE(surface.LastBuildWasCached());
    ExpectWalkAroundWall(world);

    std::size_t files = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(surface, wall);
        ASSERT_TRUE(surface.BuildNavMesh());
        EXPECT_FALSE(surface.LastBuildWasCached());
        // Old cache files stay, one per set of inputs: the first build makes 1 and the six changes
        // bring it to 7.
        EXPECT_EQ(CacheFiles(cache.path).size(), ++files);
        ASSERT_TRUE(surface.BuildNavMesh());
        EXPECT_TRUE(surface.LastBuildWasCached());
    }
}

TEST_F(NavMeshSurfaceTest, AnUnusableCacheFileIsRebuiltWithAWarning) {
    struct Damage {
        const char* name;
        std::function<void(const std::filesystem::path&)> apply;
        std::string why;
    };
    // Each entry spoils the file in another way and names the reason the warning must give. Cut to
    // 40 bytes, it still has a whole header but lacks data, while an empty file already fails on
    // the header.
    const Damage damages[] = {
        {"truncated", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 40); },
         "truncated data"},
        {"flipped byte",
         [](const std::filesystem::path& f) {
             std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
             file.seekg(100);
             const char c = static_cast<char>(file.get());
             // Reading has moved on past byte 100, and a file stream needs a seek between reading
             // and writing, so this returns to the same byte.
             file.seekp(100);
             // XOR with a non-zero value changes the byte, whatever the file held there.
             file.put(static_cast<char>(c ^ 0x5a));
         },
         "checksum mismatch"},
        {"foreign file",
         [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << std::string(64, 'x'); },
         "not a navigation mesh cache"},
        {"empty", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc).flush(); },
         "truncated header"},
    };
    AddFloor(runtime);
    AddWall(runtime);
    NavMeshSurface& surface = AddSurface(runtime, true);
    ASSERT_TRUE(surface.BuildNavMesh());
    const auto files = CacheFiles(cache.path);
    ASSERT_EQ(files.size(), 1u);
    // The inputs stay the same, so every later build uses this file name and meets the damage.
    const std::filesystem::path file = files[0];

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        damage.apply(file);
        engine::LogCapture log;
        ASSERT_TRUE(surface.BuildNavMesh());
        EXPECT_FALSE(surface.LastBuildWasCached());
        EXPECT_TRUE(log.Has(engine::LogLevel::WARNING,
                            "navigation mesh cache " + file.string() + ": " + damage.why + "; rebuilding"));
        ExpectWalkAroundWall(*NavWorld::Instance());
        // The rebuild rewrote the file, so the next build loads it again.
        ASSERT_TRUE(surface.BuildNavMesh());
        EXPECT_TRUE(surface.LastBuildWasCached());
    }
}

TEST_F(NavMeshSurfaceTest, SourcesBecomeFloorByFacingAndFlag) {
    // Two triangles covering [-5, 5]² in local space, facing up, or turned over.
    const std::vector<Vector3> square = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // The winding sets the facing: for 0, 1, 2 the edges from the first corner are (0, 0, 10) and
    // (10, 0, 10), whose cross product is (0, 100, 0), so up. Swapping the last two corners makes
    // it (0, -100, 0).
    const std::vector<int> up = {0, 1, 2, 0, 2, 3};
    const std::vector<int> down = {0, 2, 1, 0, 3, 2};
    struct Case {
        const char* name;
        std::function<void(engine::Runtime&)> make;
        bool floor;
    };
    const Case cases[] = {
        {"walkable box", [](engine::Runtime& r) { AddBox(r, Vector3(0, -0.5f, 0), Vector3(10, 1, 10)); },
         true},
        {"rotated box",
         [](engine::Runtime& r) {
             // Half a turn about x puts the box's local bottom on top. The upper side is still at
             // y 0, so the box must count as floor by its facing in the world.
             AddBox(r, Vector3(0, -0.5f, 0), Vector3(10, 1, 10))
                 .transform()
                 .SetEulerAngles(Vector3(180, 30, 0));
         },
         true},
        {"blocking box",
         [](engine::Runtime& r) { AddBox(r, Vector3(0, -0.5f, 0), Vector3(10, 1, 10), false); }, false},
        {"triangles up",
         [&](engine::Runtime& r) {
             r.CreateGameObject("t").AddComponent<NavMeshSource>().SetTriangles(square, up);
         },
         true},
        {"triangles down",
         [&](engine::Runtime& r) {
             r.CreateGameObject("t").AddComponent<NavMeshSource>().SetTriangles(square, down);
         },
         false},
        {"triangles up, mirrored",
         [&](engine::Runtime& r) {
             auto& source = r.CreateGameObject("t").AddComponent<NavMeshSource>();
             source.SetTriangles(square, up);
             // Mirroring x reverses the winding in world space, giving (0, -100, 0) for the first
             // triangle; the source must still count as facing up.
             source.transform().SetLocalScale(Vector3(-1, 1, 1));
         },
         true},
        {"triangles up, inactive object",
         [&](engine::Runtime& r) {
             auto& source = r.CreateGameObject("t").AddComponent<NavMeshSource>();
             source.SetTriangles(square, up);
             source.gameObject().SetActive(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime scene;
        c.make(scene);
        NavMeshSurface& surface = AddSurface(scene, false);
        const engine::Status built = surface.BuildNavMesh();
        EXPECT_EQ(static_cast<bool>(built), c.floor) << built.ErrorText();
        Vector3 hit;
        // The sample point is 0.5 above the floor and the search distance is 1, so a floor at y 0
        // is in reach.
        EXPECT_EQ(NavWorld::Instance()->SamplePosition(Vector3(2, 0.5f, 2), 1.0f, hit), c.floor);
        if (c.floor) {
            EXPECT_NEAR(hit.y, 0.0f, 0.15f);
        }
    }
}

TEST_F(NavMeshSurfaceTest, BuildsOnStartAndLendsItsMeshOnlyWhileEnabled) {
    AddFloor(runtime);
    // Added without any settings, so the defaults for building on start and for caching are what
    // is tested.
    auto& surface = runtime.CreateGameObject("surface").AddComponent<NavMeshSurface>();
    NavWorld& world = *NavWorld::Instance();
    EXPECT_FALSE(world.HasNavMesh());
    // Adding the surface builds nothing; the build comes with its start in the first step.
    runtime.Step();
    ASSERT_TRUE(world.HasNavMesh());
    EXPECT_EQ(CacheFiles(cache.path).size(), 1u);

    surface.SetEnabled(false);
    // Disabling withdraws the mesh and enabling gives it back at once, with no step between.
    EXPECT_FALSE(world.HasNavMesh());
    surface.SetEnabled(true);
    EXPECT_TRUE(world.HasNavMesh());
    engine::Destroy(surface);
    runtime.Step();
    EXPECT_FALSE(world.HasNavMesh());
}

TEST_F(NavMeshSurfaceTest, FailedBuildSaysWhyAndKeepsThePreviousMesh) {
    NavMeshSurface& surface = AddSurface(runtime, true);
    const engine::Status empty = surface.BuildNavMesh();
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.ErrorText(), "navigation mesh build failed: no geometry");

    AddFloor(runtime);
    ASSERT_TRUE(surface.BuildNavMesh());
    // A slope of 95 degrees is outside the permitted range, and the failure must leave the mesh
    // from the build above in place.
    surface.agentMaxSlope = 95.0f;
    const engine::Status bad = surface.BuildNavMesh();
    EXPECT_EQ(bad.ErrorText(), "navigation mesh build failed: settings out of range");
    EXPECT_TRUE(NavWorld::Instance()->HasNavMesh());
}

// Decodes `fields` of registered type `name` into `target`; the check error, or "".
std::string Decode(const char* name, const char* fields, engine::Component& target) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(name);
    if (!info) return std::string("unregistered ") + name;
    const engine::Json parsed = engine::Json::parse(fields);
    engine::CheckContext check("level.json");
    // Checking comes first, so bad fields leave the target untouched.
    if (!info->CheckFields(parsed, check)) return check.ErrorText();
    engine::BuildContext build;
    info->DecodeFields(&target, parsed, build);
    return "";
}

TEST(NavMeshSurfaceData, SceneDataDescribesSurfacesAndSources) {
    NavMeshSurface surface;
    ASSERT_EQ(Decode("NavMeshSurface", R"({"agentRadius": 0.3, "agentHeight": 1.8, "agentMaxClimb": 0.5,
        "agentMaxSlope": 30, "cellSize": 0.1, "cellHeight": 0.05, "buildOnStart": false, "useCache": false})",
                     surface),
              "");
    EXPECT_EQ(surface.agentRadius, 0.3f);
    EXPECT_EQ(surface.agentHeight, 1.8f);
    EXPECT_EQ(surface.agentMaxClimb, 0.5f);
    EXPECT_EQ(surface.agentMaxSlope, 30.0f);
    EXPECT_EQ(surface.cellSize, 0.1f);
    EXPECT_EQ(surface.cellHeight, 0.05f);
    EXPECT_FALSE(surface.buildOnStart);
    EXPECT_FALSE(surface.useCache);

    NavMeshSource source;
    ASSERT_EQ(Decode("NavMeshSource", R"({"shape": "TRIANGLES", "center": [1, 2, 3], "size": [4, 5, 6],
        "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "indices": [0, 1, 2], "walkable": false})",
                     source),
              "");
    EXPECT_EQ(source.shape, engine::NavMeshSourceShape::TRIANGLES);
    EXPECT_EQ(source.center, Vector3(1, 2, 3));
    EXPECT_EQ(source.size, Vector3(4, 5, 6));
    EXPECT_EQ(source.vertices, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(source.indices, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(source.walkable);
}

TEST(NavMeshCache, RefusesDataMadeForOtherInputs) {
    ScopedCacheDir cache;
    // The key becomes 16 hex digits padded with zeros: 0x1234 gives 0000000000001234.
    const std::filesystem::path file = engine::NavMeshCache::FileFor(cache.path, 0x1234);
    EXPECT_EQ(file.filename(), "0000000000001234.navmesh");
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
    ASSERT_TRUE(engine::NavMeshCache::Save(file, 0x1234, data));
    auto same = engine::NavMeshCache::Load(file, 0x1234);
    ASSERT_TRUE(same);
    EXPECT_EQ(same.Value(), data);
    // The path and bytes are unchanged and only the expected key differs, so the key must be kept
    // in the file, not just in its name.
    auto other = engine::NavMeshCache::Load(file, 0x4321);
    EXPECT_EQ(other.ErrorText(), "navigation mesh cache " + file.string() + ": made from other inputs");
}

TEST(NavWorld, RefusesBytesThatAreNotAMesh) {
    engine::Runtime runtime;
    NavWorld& world = *NavWorld::Instance();
    // One input is empty and the other is long but meaningless, so a check of the length alone
    // would not refuse both.
    for (const auto& bytes : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(400, 7)}) {
        EXPECT_EQ(world.LoadNavMesh(bytes).ErrorText(), "navigation mesh data is malformed");
        EXPECT_FALSE(world.HasNavMesh());
    }
}

}  // namespace
}  // namespace horda::test
