/*
 * Resolves build indices and paths to scene files and swaps the described scenes into the runtime.
 * The build list and the active scene's index and path live in one process-wide State. Each load
 * reads and checks its file before the current scene is touched: LoadNow then unloads and builds
 * at once, while LoadScene hands the runtime a closure to run later. Both routes end in Build,
 * which alone records the active scene.
 */
#include "engine/scene/SceneManager.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/JsonReader.h"
#include "engine/scene/DataFile.h"
#include "engine/scene/InstanceBuilder.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

constexpr const char* BUILD_LIST = "scenes/build.json";

struct State {
    std::vector<std::string> scenes;
    bool listRead = false;
    int activeIndex = -1;
    std::string activePath;
};

State& TheState() {
    static State state;
    return state;
}

// Reads the list on first need. A listed index yields its path; a negative one, or one equal to
// the list size, is an error, so a list of 3 accepts 0 to 2.
Result<std::string> PathOf(int buildIndex) {
    State& state = TheState();
    if (!state.listRead) {
        if (Status s = SceneManager::LoadBuildList(); !s) return Error{s.ErrorText()};
    }
    if (buildIndex < 0 || buildIndex >= static_cast<int>(state.scenes.size())) {
        // This reader parses nothing; it only gives the message the usual file and pointer prefix.
        JsonReader list(BUILD_LIST);
        list.FailAt("scenes", "no scene with build index " + std::to_string(buildIndex) + " (the list has " +
                                  std::to_string(state.scenes.size()) + ")");
        return list.ToError();
    }
    return state.scenes[static_cast<std::size_t>(buildIndex)];
}

// Compares whole strings, so `path` must be in the form DataFile::Locate returns, as the stored
// entries are. For a path listed twice the lower index wins.
int IndexOf(const std::string& path) {
    const auto& scenes = TheState().scenes;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == path) return static_cast<int>(i);
    return -1;
}

// Adds to whatever the runtime holds and removes nothing itself, which is why LoadNow unloads
// first. Without a runtime, the recorded scene stays as it was.
void Build(const SceneDesc& scene, int index) {
    Runtime* runtime = Runtime::Find();
    if (!runtime) return;
    InstanceBuilder builder(*runtime);
    for (const auto& root : scene.roots) builder.Add(root, nullptr);
    builder.Finish();
    // Set after Finish, so code that asks during the build still gets the previous scene.
    TheState().activeIndex = index;
    TheState().activePath = scene.path;
}

Status LoadNow(const std::string& path, int index) {
    Runtime* runtime = Runtime::Find();
    if (!runtime) return Error{path + ": /: no runtime to load the scene into"};
    auto scene = SceneLoader::ReadScene(path);
    if (!scene) return Error{scene.ErrorText()};
    // Past the last point of failure: a missing runtime or a bad file has already returned with
    // the current scene intact.
    runtime->UnloadScene();
    Build(*scene.Value(), index);
    return {};
}

}  // namespace

Status SceneManager::LoadBuildList() {
    State& state = TheState();
    // Set before reading, so a failed read is not repeated by PathOf or SceneCount; calling
    // LoadBuildList directly does read again.
    state.listRead = true;
    state.scenes.clear();
    DataFile file = DataFile::Read(BUILD_LIST);
    JsonReader reader(BUILD_LIST);
    if (!file.Ok()) {
        // Only a path problem comes as a bare reason that needs the reader's prefix; other errors
        // are returned as they are.
        if (!file.pathProblem) return Error{file.error};
        reader.Fail(file.error);
        return reader.ToError();
    }
    const auto& top = file.value;
    if (!top.is_object() || !top.contains("scenes")) {
        reader.Fail("expected {\"scenes\": [paths]}");
        return reader.ToError();
    }
    JsonReader::Scope at(reader, "scenes");
    const auto& list = top["scenes"];
    if (!reader.Array(list)) return reader.ToError();
    // Collected locally and stored only once every entry has passed. As the old list is already
    // cleared, one bad entry leaves the list empty, not half filled.
    std::vector<std::string> scenes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonReader::Scope element(reader, i);
        if (!list[i].is_string()) {
            reader.Fail("expected a scene path");
            return reader.ToError();
        }
        DataFile located = DataFile::Locate(list[i].get<std::string>());
        if (!located.Ok()) {
            reader.Fail(located.error);
            return reader.ToError();
        }
        scenes.push_back(located.path);
    }
    state.scenes = std::move(scenes);
    return {};
}

int SceneManager::SceneCount() {
    if (!TheState().listRead) LoadBuildList();
    return static_cast<int>(TheState().scenes.size());
}

int SceneManager::GetActiveSceneIndex() {
    return TheState().activeIndex;
}

const std::string& SceneManager::GetActiveScenePath() {
    return TheState().activePath;
}

Status SceneManager::LoadSceneNow(int buildIndex) {
    auto path = PathOf(buildIndex);
    if (!path) return Error{path.ErrorText()};
    return LoadNow(path.Value(), buildIndex);
}

void SceneManager::LoadScene(int buildIndex) {
    auto path = PathOf(buildIndex);
    if (!path) {
        Log::Error(path.ErrorText());
        return;
    }
    Runtime* runtime = Runtime::Find();
    if (!runtime) {
        Log::Error(path.Value() + ": /: no runtime to load the scene into");
        return;
    }
    auto scene = SceneLoader::ReadScene(path.Value());
    if (!scene) {
        Log::Error(scene.ErrorText());
        return;
    }
    std::shared_ptr<const SceneDesc> desc = scene.Value();
    // The closure shares ownership of the description, so it outlives this call and the file is
    // not read again at the swap.
    runtime->RequestSceneChange([desc, buildIndex] { Build(*desc, buildIndex); });
}

Status SceneManager::LoadScenePath(std::string_view path) {
    DataFile located = DataFile::Locate(path);
    // A path that cannot be located still goes to LoadNow, so that ReadScene reports the error;
    // the -1 is recorded only if a load succeeds.
    return LoadNow(std::string(path), located.Ok() ? IndexOf(located.path) : -1);
}

Status SceneManager::CheckScenePath(std::string_view path) {
    auto scene = SceneLoader::ReadScene(path);
    if (!scene) return Error{scene.ErrorText()};
    return {};
}

}  // namespace engine
