// The shipped scenes on screen: the main menu and the first level draw what a player must
// see, and a click on "Jogar" made of real SDL mouse events starts the level. Runs in one
// hidden window on a virtual display; pictures are judged by content, not pixel for pixel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/player/FirstPersonController.h"
#include "game/ui/hud/GameUIManager.h"

namespace {

namespace fs = std::filesystem;
constexpr int W = 1280;
constexpr int H = 720;

class OnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetAssetRoot(fs::path(HORDA_SOURCE_DIR) / "assets");
        engine::SettingsStore::SetInstance(store.get());
        engine::NavMeshSurface::SetCacheDir(fs::temp_directory_path() / "horda_onscreen_navcache");
        engine::Time::SetTimeScale(1.0f);
        engine::Templates::ClearCache();
        engine::WindowSettings window;
        window.width = W;
        window.height = H;
        window.hidden = true;
        window.vsync = false;
        auto made = engine::RenderSystem::Create(window);
        ASSERT_TRUE(made) << made.ErrorText();
        renderer = &runtime.AddSubsystem(std::move(made).Value());
        auto& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
        const engine::Status sdl = input.UseSdlBackend();
        ASSERT_TRUE(sdl) << sdl.ErrorText();
        engine::EventSystem::Instance()->SetPointerSource(&input.pointerSource());
    }
    void TearDown() override {
        engine::NavMeshSurface::SetCacheDir({});
        engine::SettingsStore::SetInstance(nullptr);
    }

    /// Distinct colours (quantised) in a region of the last frame: a blank or flat region has few.
    static int Colours(const engine::ImageData& frame, int x0, int y0, int x1, int y1) {
        std::set<int> seen;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const std::uint8_t* p = frame.At(x, y);
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return static_cast<int>(seen.size());
    }
    /// The screen rectangle (pixels, rows from the top) of a UI element's label.
    static bool LabelCentre(const char* objectName, int& x, int& y) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        if (!object) return false;
        const engine::Vector3 at = object->transform().position();  // pixels, y up
        x = static_cast<int>(at.x);
        y = H - static_cast<int>(at.y);
        return true;
    }
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void ClickAt(int x, int y) {
        SDL_Window* window = SDL_GetWindowFromID(1);
        const Uint32 id = window ? SDL_GetWindowID(window) : 0;
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = id;
        motion.motion.x = x;
        motion.motion.y = y;
        Push(motion);
        runtime.Step();
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.windowID = id;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = SDL_PRESSED;
        press.button.clicks = 1;
        press.button.x = x;
        press.button.y = y;
        Push(press);
        runtime.Step();
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        release.button.state = SDL_RELEASED;
        Push(release);
        runtime.Step();
    }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
    engine::Runtime runtime;
    engine::RenderSystem* renderer = nullptr;
};

TEST_F(OnScreen, MenuDrawsAndJogarClickedThroughSdlStartsTheLevel) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    runtime.Run(10);
    const engine::ImageData menu = renderer->CaptureFrame();
    ASSERT_EQ(menu.width, W);
    EXPECT_GT(Colours(menu, 0, 0, W, H), 40) << "the menu frame is nearly blank";

    int x = 0, y = 0;
    ASSERT_TRUE(LabelCentre("PlayButton", x, y));
    // The button and its label stand out from the scene behind the menu.
    EXPECT_GT(Colours(menu, x - 60, y - 15, x + 60, y + 15), 2);

    ClickAt(x, y);
    runtime.Run(3);
    ASSERT_EQ(engine::SceneManager::GetActiveSceneIndex(), 1) << "the click did not start the level";
    runtime.Run(30);
    const engine::ImageData level = renderer->CaptureFrame();
    EXPECT_GT(Colours(level, 0, 0, W, H), 60) << "the level frame is nearly blank";

    // The HUD is drawn over the level: the money label's region has the label's colours.
    GameUIManager* hud = GameUIManager::Singleton();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->moneyText.Get(), nullptr);
    EXPECT_EQ(hud->moneyText->text, "500 $");
    const engine::Vector3 money = hud->moneyText->transform().position();
    const int mx = static_cast<int>(money.x), my = H - static_cast<int>(money.y);
    EXPECT_GT(Colours(level, std::max(mx - 50, 0), std::max(my - 15, 0), std::min(mx + 50, W),
                      std::min(my + 15, H)),
              3);
    if (const char* dir = std::getenv("HORDA_TEST_PICTURES")) {
        (void)menu.SavePng((fs::path(dir) / "menu.png").string());
        (void)level.SavePng((fs::path(dir) / "level1.png").string());
    }
}

// The crosshair must read over the bright sky and the dark ground alike: white strokes
// inside a dark outline, both present at the centre of the view whichever way it looks.
TEST_F(OnScreen, CrosshairIsWhiteInsideADarkOutlineOverSkyAndGround) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(2));
    runtime.Run(3);
    ASSERT_NE(LevelManager::Singleton(), nullptr);
    LevelManager::Singleton()->SetEnabled(false);
    FirstPersonController* controller = FirstPersonController::Singleton();
    ASSERT_NE(controller, nullptr);
    for (const float pitch : {-45.0f, 45.0f}) {
        controller->pitch = pitch;
        runtime.Run(5);
        const engine::ImageData frame = renderer->CaptureFrame();
        int white = 0, dark = 0;
        for (int y = H / 2 - 16; y < H / 2 + 16; ++y)
            for (int x = W / 2 - 16; x < W / 2 + 16; ++x) {
                const std::uint8_t* p = frame.At(x, y);
                const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
                white += low > 225;
                dark += high < 50;
            }
        EXPECT_GE(white, 12) << "pitch " << pitch << ": too little white at the centre";
        EXPECT_GE(dark, 12) << "pitch " << pitch << ": too little outline at the centre";
        if (const char* dir = std::getenv("HORDA_TEST_PICTURES"))
            (void)frame.SavePng(
                (fs::path(dir) / ("crosshair" + std::to_string(static_cast<int>(pitch)) + ".png")).string());
    }
}

}  // namespace
