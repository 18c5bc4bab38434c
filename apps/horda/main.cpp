// horda: the game's executable. Parses the command line, opens the player's settings,
// loads the first scene and runs the frame loop.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsFlush.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int EXIT_BAD_ARGUMENT = 2;
constexpr int EXIT_DATA_ERROR = 3;

struct Options {
    bool headless = false;
    std::optional<int> frames;
    int scene = 0;
    std::string dataDir;
};

int RunGame(const Options& options) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::SettingsStore::DefaultDataDir() : std::filesystem::path(options.dataDir);
    auto opened = engine::SettingsStore::Open(dataDir / "settings.db");
    std::unique_ptr<engine::SettingsStore> store;
    if (opened) {
        store = std::move(opened).Value();
    } else {
        // The game still plays without a writable data folder; nothing is kept, and the player is told.
        engine::Log::Warning("Settings will not be saved: " + opened.ErrorText());
        store = engine::SettingsStore::CreateMemoryOnly();
    }
    engine::SettingsStore::SetCurrent(store.get());

    int code = 0;
    {
        engine::RuntimeSettings settings;
        settings.fixedFrameTime = 1.0f / 60.0f;
        engine::Runtime runtime(settings);
        runtime.GetOrAddSubsystem<engine::SettingsFlush>();

        if (engine::Status loaded = engine::SceneManager::LoadSceneNow(options.scene); !loaded) {
            std::cerr << "horda: " << loaded.ErrorText() << "\n";
            code = EXIT_DATA_ERROR;
        } else if (options.headless) {
            // Headless frames take a fixed 1/60 s, so a run is the same on every machine.
            const int frames = options.frames.value_or(-1);
            for (int i = 0; (frames < 0 || i < frames) && !runtime.QuitRequested(); ++i) runtime.Step();
        } else {
            // Until the window lands, a windowed run paces the same loop in real time.
            engine::Log::Warning("No window yet: running without one.");
            using clock = std::chrono::steady_clock;
            auto last = clock::now();
            const int frames = options.frames.value_or(-1);
            for (int i = 0; (frames < 0 || i < frames) && !runtime.QuitRequested(); ++i) {
                std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
                const auto now = clock::now();
                runtime.Step(std::chrono::duration<float>(now - last).count());
                last = now;
            }
        }
    }
    engine::SettingsStore::SetCurrent(nullptr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Horda: a first-person zombie-wave shooter.", "horda"};
    app.set_version_flag("--version", std::string("horda ") + HORDA_VERSION);
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window or sound device, at a fixed 1/60 s per frame");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", options.scene, "Build index of the scene to start in (assets/scenes/build.json)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir,
                   "Folder for player data (default: $HORDA_DATA_DIR, else $XDG_DATA_HOME/horda, else "
                   "~/.local/share/horda)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "horda: " << e.what() << "\nRun with --help for the options.\n";
        return EXIT_BAD_ARGUMENT;
    }
    return RunGame(options);
}
