#pragma once
// Small level for navigation tests: a 20 m square floor whose top is at y = 0, and
// optionally a wall across the middle that leaves a gap at each end.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"

// Readable vectors in failure messages.
namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace horda::test {

using engine::Vector3;

inline engine::NavMeshSource& AddBox(engine::Runtime& runtime, const Vector3& center, const Vector3& size,
                                     bool walkable = true) {
    auto& object = runtime.CreateGameObject("box");
    object.transform().SetPosition(center);
    auto& source = object.AddComponent<engine::NavMeshSource>();
    source.size = size;
    source.walkable = walkable;
    return source;
}

inline engine::NavMeshSource& AddFloor(engine::Runtime& runtime) {
    return AddBox(runtime, Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
}

/// The wall spans x in [-WALL_HALF_LENGTH, WALL_HALF_LENGTH], z in [-0.5, 0.5].
constexpr float WALL_HALF_LENGTH = 6.0f;

inline engine::NavMeshSource& AddWall(engine::Runtime& runtime) {
    return AddBox(runtime, Vector3(0, 1, 0), Vector3(2 * WALL_HALF_LENGTH, 2, 1), false);
}

inline bool InsideWallFootprint(const Vector3& p) {
    return p.x > -WALL_HALF_LENGTH && p.x < WALL_HALF_LENGTH && p.z > -0.5f && p.z < 0.5f;
}

inline float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
}

/// A surface that starts nothing by itself: tests build when the scene is ready.
inline engine::NavMeshSurface& AddSurface(engine::Runtime& runtime, bool useCache) {
    auto& surface = runtime.CreateGameObject("surface").AddComponent<engine::NavMeshSurface>();
    surface.buildOnStart = false;
    surface.useCache = useCache;
    return surface;
}

/// A private cache folder for one test, removed afterwards; the default folder is restored.
class ScopedCacheDir {
public:
    ScopedCacheDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path =
            std::filesystem::temp_directory_path() / ("horda_nav_" + std::to_string(getpid()) + "_" + name);
        std::filesystem::remove_all(path);
        engine::NavMeshSurface::SetCacheDir(path);
    }
    ~ScopedCacheDir() {
        engine::NavMeshSurface::SetCacheDir({});
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScopedCacheDir(const ScopedCacheDir&) = delete;
    ScopedCacheDir& operator=(const ScopedCacheDir&) = delete;

    std::filesystem::path path;
};

}  // namespace horda::test
