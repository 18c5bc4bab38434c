// horda: the game's executable. Parses the command line, opens the player's settings,
// loads the first scene and runs the frame loop. With --bot a scripted player plays a
// headless run and the result is printed as one line.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/SettingsFlush.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/EventSystem.h"
#include "game/bot/BotRun.h"

namespace {

constexpr int EXIT_BAD_ARGUMENT = 2;
constexpr int EXIT_DATA_ERROR = 3;
constexpr int EXIT_NO_WINDOW = 4;
constexpr int EXIT_SCREENSHOT_FAILED = 5;
// A bot run that ended before its round: the player died, or the frame cap ran out.
constexpr int EXIT_BOT_LOST = 1;
// The first level, where a bot run starts unless --scene says otherwise.
constexpr int BOT_SCENE = 1;

struct Options {
    bool headless = false;
    std::optional<int> frames;
    int scene = 0;
    std::string dataDir;
    std::string windowSize;
    bool fullscreen = false;
    bool noVsync = false;
    std::string screenshot;
    std::optional<int> benchFrames;
    bool touch = false;
    bool bot = false;
    int untilRound = 0;
    std::optional<int> seed;
    int botTrace = 0;
    std::string botSkill = "normal";
    bool sceneGiven = false;
};

// Far above any sensible count of frames or rounds, and still an int.
constexpr long long MANY = 1000000000;

/// A whole-number option's bounds, also in the words its messages use.
struct WholeRange {
    long long low;
    long long high;
    std::string Text() const {
        return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    }
};

/// The text as a whole number, when it is one and fits.
std::optional<long long> ParseWhole(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
    return value;
}

CLI::Validator WholeNumber(WholeRange range) {
    return CLI::Validator(
        [range](std::string& text) {
            const std::optional<long long> value = ParseWhole(text);
            if (value && *value >= range.low && *value <= range.high) return std::string();
            return "expected " + range.Text() + ", not '" + text + "'";
        },
        std::to_string(range.low) + " to " + std::to_string(range.high));
}

/// The scene's build index: a whole number naming one of the build list's scenes. An unreadable
/// list lets any index through, so that the load names the broken file.
CLI::Validator SceneIndex() {
    return CLI::Validator(
        [](std::string& text) {
            const int count = engine::SceneManager::SceneCount();
            const WholeRange range{0, count > 0 ? count - 1 : MANY};
            const std::optional<long long> value = ParseWhole(text);
            if (!value || *value < 0) return "expected " + range.Text() + ", not '" + text + "'";
            if (*value > range.high)
                return text + " is not a scene (the build list has 0 to " + std::to_string(range.high) + ")";
            return std::string();
        },
        "build index");
}

/// An option that takes a number, written last or straight before another option, would
/// otherwise take the next option's name as its value (or report a missing type name).
std::optional<std::string> MissingValue(int argc, char** argv,
                                        const std::vector<std::pair<std::string, std::string>>& numeric) {
    for (int i = 1; i < argc; ++i) {
        for (const auto& [name, wanted] : numeric) {
            if (argv[i] != name) continue;
            if (i + 1 == argc || std::string_view(argv[i + 1]).starts_with("--"))
                return name + " needs a value: " + wanted;
        }
    }
    return std::nullopt;
}

// Far above any screen, and small enough that the window's pixel sums stay ints.
constexpr int LARGEST_SIDE = 16384;

/// "1280x720" to a size; nothing when it is not two whole numbers from 1 to LARGEST_SIDE.
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<long long> width = ParseWhole(text.substr(0, x));
    const std::optional<long long> height = ParseWhole(text.substr(x + 1));
    auto fits = [](std::optional<long long> side) { return side && *side >= 1 && *side <= LARGEST_SIDE; };
    if (!fits(width) || !fits(height)) return std::nullopt;
    return std::pair{static_cast<int>(*width), static_cast<int>(*height)};
}

/// Flies the main camera (one is made when the scene has none) round a fixed loop through the
/// scene and reports the median and 99th percentile of the frame times.
constexpr int BENCH_ZOMBIES = 40;

void RunBench(engine::Runtime& runtime, engine::RenderSystem& renderer, int frames) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::GameObject& object = runtime.CreateGameObject("Bench Camera");
        camera = &object.AddComponent<engine::Camera>();
    }
    engine::Ref<engine::Camera> flying(camera);
    // A full round on screen: 40 zombies in rings around the square, chasing the player.
    if (auto zombie = engine::Templates::Load("templates/zombies/zombie.json")) {
        for (int i = 0; i < BENCH_ZOMBIES; ++i) {
            const float angle = static_cast<float>(i) * 2.399963f;  // golden angle: no two in a line
            const float radius = 6.0f + static_cast<float>(i % 4) * 3.5f;
            engine::Instantiate(zombie.Value(), {std::sin(angle) * radius, 0.0f, std::cos(angle) * radius},
                                engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        }
    } else {
        engine::Log::Warning("Bench without zombies: " + zombie.ErrorText());
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    using clock = std::chrono::steady_clock;
    for (int i = 0; i < frames && !runtime.QuitRequested(); ++i) {
        const auto start = clock::now();
        runtime.Step();
        if (flying) {
            // A slow circle at head height that looks a little ahead of itself.
            const float t = static_cast<float>(i) / 240.0f * 6.2831853f;
            engine::Transform& tf = flying->transform();
            tf.SetPosition({std::sin(t) * 20.0f, 2.0f + std::sin(t * 0.5f), std::cos(t) * 20.0f});
            tf.LookAt(engine::Vector3(std::sin(t + 0.6f) * 20.0f, 1.5f, std::cos(t + 0.6f) * 20.0f));
        }
        times.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        // Nearest-rank percentile.
        const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(times.size())));
        return times[std::min(times.size(), std::max<std::size_t>(rank, 1)) - 1];
    };
    std::printf(
        "bench: %zu frames at %dx%d, median %.3f ms, p99 %.3f ms, %d draw calls and %lld triangles in the "
        "last "
        "frame\n",
        times.size(), renderer.frameWidth(), renderer.frameHeight(), at(0.5), at(0.99), renderer.drawCalls(),
        static_cast<long long>(renderer.trianglesDrawn()));
}

/// The windowed game: real-time frames, SDL events through the input layer, each frame drawn.
int RunWindowed(engine::Runtime& runtime, const Options& options) {
    engine::WindowSettings window;
    if (const auto size = ParseSize(options.windowSize)) std::tie(window.width, window.height) = *size;
    window.fullscreen = options.fullscreen;
    // Benchmarks measure the renderer, not the display's refresh.
    window.vsync = !options.noVsync && !options.benchFrames;
    auto made = engine::RenderSystem::Create(window);
    if (!made) {
        std::cerr << "horda: " << made.ErrorText() << " (use --headless to play without a window)\n";
        return EXIT_NO_WINDOW;
    }
    engine::RenderSystem& renderer = runtime.AddSubsystem(std::move(made).Value());
    auto& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    if (engine::Status sdl = input.UseSdlBackend(); !sdl) engine::Log::Warning("Input: " + sdl.ErrorText());
    if (engine::EventSystem* events = engine::EventSystem::Instance())
        events->SetPointerSource(&input.pointerSource());

    if (options.benchFrames) {
        RunBench(runtime, renderer, *options.benchFrames);
        return 0;
    }

    const bool screenshot = !options.screenshot.empty();
    // A screenshot run stops at the frame it captures (the first, unless --frames says).
    const int frames = screenshot ? std::max(options.frames.value_or(1), 1) : options.frames.value_or(-1);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int i = 0; (frames < 0 || i < frames) && !runtime.QuitRequested(); ++i) {
        if (screenshot && i == frames - 1) renderer.RequestScreenshot(options.screenshot);
        const auto now = clock::now();
        // Screenshots must not depend on how fast the machine is: they step at the fixed frame time.
        if (screenshot)
            runtime.Step();
        else
            runtime.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    if (screenshot) {
        if (!renderer.screenshotStatus()) {
            std::cerr << "horda: " << renderer.screenshotStatus().ErrorText() << "\n";
            return EXIT_SCREENSHOT_FAILED;
        }
        if (!std::filesystem::exists(options.screenshot)) {
            std::cerr << "horda: the game quit before the screenshot frame\n";
            return EXIT_SCREENSHOT_FAILED;
        }
    }
    return 0;
}

int RunGame(const Options& options) {
    // Headless runs mix through OpenAL Soft's null output: no sound device is opened (or
    // complained about), yet every sound is really played. An explicit choice stays.
    if (options.headless) setenv("ALSOFT_DRIVERS", "null", 0);
    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::SettingsStore::DefaultDataDir()
                                                                  : std::filesystem::path(options.dataDir);
    // A run given its own data folder keeps everything it writes there, the cache too.
    const char* dataVariable = std::getenv("HORDA_DATA_DIR");
    if (!options.dataDir.empty() || (dataVariable != nullptr && *dataVariable != '\0'))
        engine::NavMeshSurface::SetCacheDir(dataDir / "cache" / "navmesh");
    // The game still plays when the data folder cannot be written for now; the store says so
    // once and keeps trying.
    std::unique_ptr<engine::SettingsStore> store =
        engine::SettingsStore::OpenOrRetry(dataDir / "settings.db");
    engine::SettingsStore::SetInstance(store.get());

    int code = 0;
    {
        engine::RuntimeSettings settings;
        settings.fixedFrameTime = 1.0f / 60.0f;
        engine::Runtime runtime(settings);
        runtime.GetOrAddSubsystem<engine::SettingsFlush>();
        if (options.touch) runtime.GetOrAddSubsystem<engine::InputSystem>().SetMouseAsTouch(true);
        if (options.seed) {
            // The game reseeds from the clock's millisecond; fixing it makes the run repeatable.
            engine::Clock::SetFixedMillisecond(*options.seed);
            engine::Random::InitState(*options.seed);
        }
        const int scene = options.bot && !options.sceneGiven ? BOT_SCENE : options.scene;

        // Read again: checking --scene may have met a broken list, and the load must name it.
        engine::Status loaded = engine::SceneManager::LoadBuildList();
        if (loaded) loaded = engine::SceneManager::LoadSceneNow(scene);
        if (!loaded) {
            std::cerr << "horda: " << loaded.ErrorText() << "\n";
            code = EXIT_DATA_ERROR;
        } else if (options.bot) {
            BotOptions bot;
            bot.untilRound = options.untilRound;
            bot.scene = scene;
            bot.seed = options.seed;
            bot.frames = options.frames;
            bot.traceEvery = options.botTrace;
            bot.skill = options.botSkill == "novato" ? BotSkill::novato : BotSkill::normal;
            const BotResult result = PlayBot(runtime, bot);
            if (!result.error.empty()) {
                std::cerr << "horda: " << result.error << "\n";
                code = EXIT_DATA_ERROR;
            } else {
                std::cout << result.Line() << std::endl;
                code = result.reachedRound || options.untilRound == 0 ? 0 : EXIT_BOT_LOST;
            }
        } else if (options.headless) {
            // Headless frames take a fixed 1/60 s, so a run is the same on every machine.
            const int frames = options.frames.value_or(-1);
            for (int i = 0; (frames < 0 || i < frames) && !runtime.QuitRequested(); ++i) runtime.Step();
        } else {
            code = RunWindowed(runtime, options);
        }
    }
    engine::SettingsStore::SetInstance(nullptr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Horda: a first-person zombie-wave shooter.", "horda"};
    app.set_version_flag("--version", std::string("horda ") + HORDA_VERSION);
    Options options;
    app.add_flag("--headless", options.headless,
                 "Run without a window or sound device, at a fixed 1/60 s per frame");
    const WholeRange frameRange{0, MANY};
    const WholeRange countRange{1, MANY};
    const WholeRange seedRange{0, 999};
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(WholeNumber(frameRange));
    auto* sceneOption =
        app.add_option(
               "--scene", options.scene,
               "Build index of the scene to start in (assets/scenes/build.json: 0 the menu, 1 the first "
               "level, 2 the test arena; default 0, with --bot 1)")
            ->check(SceneIndex());
    app.add_option("--data-dir", options.dataDir,
                   "Folder for player data (default: $HORDA_DATA_DIR, else $XDG_DATA_HOME/horda, else "
                   "~/.local/share/horda); a folder given here or in $HORDA_DATA_DIR holds the cache too");
    app.add_option("--window", options.windowSize, "Window size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& text) {
            return ParseSize(text) ? std::string()
                                   : "expected WIDTHxHEIGHT with each side from 1 to " +
                                         std::to_string(LARGEST_SIDE) + ", e.g. 1280x720, not '" + text + "'";
        });
    app.add_flag("--fullscreen", options.fullscreen, "Start fullscreen (F11 switches while playing)");
    app.add_flag("--no-vsync", options.noVsync, "Do not wait for the display's refresh");
    auto* shot = app.add_option("--screenshot", options.screenshot,
                                "Write frame N (see --frames; default the first) as a PNG file and exit")
                     ->check([](const std::string& file) {
                         return file.empty() ? std::string("expected the PNG file's name") : std::string();
                     });
    auto* bench =
        app.add_option("--bench-frames", options.benchFrames,
                       "Fly a fixed camera path for N frames and print the frame-time median and 99th "
                       "percentile")
            ->check(WholeNumber(countRange));
    app.add_flag("--touch", options.touch,
                 "Phone mode: the left mouse button and mouse motion act as a finger on the touch controls");
    auto* bot = app.add_flag(
        "--bot", options.bot,
        "A scripted player plays the first level until --until-round begins (or, without it, "
        "until it dies), then prints \"round R kills K money M frames F time S\"; exit 0 when the "
        "round was reached or no round was asked for, 1 if not (needs --headless)");
    auto* until = app.add_option("--until-round", options.untilRound, "With --bot: the round to reach")
                      ->check(WholeNumber(countRange));
    app.add_option(
           "--seed", options.seed,
           "Fix the clock millisecond (0-999) the game reseeds its random draws from, so a run repeats "
           "exactly")
        ->check(WholeNumber(seedRange));
    app.add_option("--bot-trace", options.botTrace,
                   "With --bot: print the player's state on standard error every N frames")
        ->check(WholeNumber(frameRange))
        ->needs(bot);
    app.add_option("--bot-skill", options.botSkill,
                   "With --bot: normal (default) reacts at once and aims true; novato reacts 0.3 s late, "
                   "misses by a few degrees and turns at a person's speed")
        ->check(CLI::IsMember({"novato", "normal"}))
        ->needs(bot);
    bot->needs(app.get_option("--headless"));
    until->needs(bot);
    // The bot plays with the mouse and keyboard.
    bot->excludes(app.get_option("--touch"));
    // Both need the window; headless runs draw nothing.
    auto* headless = app.get_option("--headless");
    shot->excludes(headless);
    bench->excludes(headless);
    bench->excludes(shot);

    const std::optional<std::string> missing = MissingValue(argc, argv,
                                                            {{"--frames", frameRange.Text()},
                                                             {"--scene", "a scene's build index"},
                                                             {"--bench-frames", countRange.Text()},
                                                             {"--until-round", countRange.Text()},
                                                             {"--seed", seedRange.Text()},
                                                             {"--bot-trace", frameRange.Text()}});
    if (missing) {
        std::cerr << "horda: " << *missing << "\nRun with --help for the options.\n";
        return EXIT_BAD_ARGUMENT;
    }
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
    options.sceneGiven = sceneOption->count() > 0;
    return RunGame(options);
}
