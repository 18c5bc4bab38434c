#pragma once
// SceneManager: the scene list and scene loading. A load replaces every object of the
// current scene; the time scale and class-wide events are left as they are.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class SceneManager {
public:
    /// Reads assets/scenes/build.json ({"scenes": ["scenes/menu.json", ...]}); the position in
    /// the list is the build index. Read on first need if never called.
    static Status LoadBuildList();
    /// Number of scenes in the build list (0 when it cannot be read).
    static int SceneCount();
    /// Build index of the scene loaded last, or -1 (none, or one loaded by a path outside the list).
    static int GetActiveSceneIndex();
    /// Asset-relative path of the scene loaded last; empty when none.
    static const std::string& GetActiveScenePath();

    /// Checks the scene file; on success removes every current object (OnDisable, OnDestroy)
    /// and builds the new scene before returning. On failure the current scene stays.
    /// Call between frames (application start-up, tests), not from a component.
    static Status LoadSceneNow(int buildIndex);
    /// Checks the scene file now; on success the replacement happens at the end of the
    /// frame. On failure it logs the error and changes nothing.
    static void LoadScene(int buildIndex);
    /// LoadSceneNow for a scene named by its asset-relative path.
    static Status LoadScenePath(std::string_view path);
    /// Only checks a scene file (and the templates and assets it names).
    static Status CheckScenePath(std::string_view path);
};

}  // namespace engine
