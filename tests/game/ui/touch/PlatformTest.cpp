// The platform switch (phone or desktop presentation) and the look-sensitivity slider.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/SaveStatsRecord.h"
#include "game/player/FirstPersonController.h"
#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuObject.h"
#include "game/ui/touch/DestroyMenuOnPC.h"
#include "game/ui/touch/DestroyOnPC.h"
#include "game/ui/touch/MainGamePlatformChanger.h"
#include "game/ui/touch/MouseSenseSaver.h"
#include "game/ui/touch/Platform.h"
#include "game/ui/touch/PlatformImageChanger.h"

namespace {

/// A game screen as the HUD lays it out: a menu registry with the touch-button root and a
/// phone-only menu, a main camera, a platform picture and a phone-only object. Nothing
/// wakes until Build, so the platform is decided with the input mode the test set.
struct PlatformScene {
    // Members are initialised before this body runs, so the runtime already exists when the input
    // system is asked for its test backend. The `nullptr` default on `backend` has been applied by
    // then and does not overwrite this assignment.
    PlatformScene() { backend = &engine::InputSystem::Instance()->UseTestBackend(); }

    // Hands out an object that is switched off, so that components added to it can have all their
    // fields set before they wake. The caller switches it on when the wiring is complete.
    engine::GameObject& Inactive(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& go = runtime.CreateGameObject(name);
        go.SetActive(false);
        if (parent) go.transform().SetParent(&parent->transform(), false);
        return go;
    }

    void Build() {
        auto& cameraObject = runtime.CreateGameObject("Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        // A starting value that differs from the desktop result of 110, so a final 300 shows that
        // the phone presentation left the camera alone.
        camera->farClipPlane = 300.0f;

        hud = &Inactive("HUD");
        // This object is active itself and sleeps only because its parent HUD is off. Its own flag
        // is therefore true until the changer clears it, which is what the tests read through
        // `activeSelf`.
        phoneButtons = &runtime.CreateGameObject("PhoneButtons");
        phoneButtons->transform().SetParent(&hud->transform(), false);
        phoneButtons->AddComponent<MenuObject>().id = "phoneButtons";
        menu = &hud->AddComponent<Menu>();
        changer = &hud->AddComponent<MainGamePlatformChanger>();
        changer->mobileUIControls = phoneButtons;

        phoneMenu = &Inactive("PhoneOnlyMenu", hud);
        phoneMenu->AddComponent<MenuObject>().id = "layout";
        phoneMenu->AddComponent<DestroyMenuOnPC>();
        // The registry is filled by hand while everything still sleeps, so both entries are
        // present when the platform components wake and have something to remove.
        menu->menus = {phoneButtons->GetComponent<MenuObject>(), phoneMenu->GetComponent<MenuObject>()};

        auto& picture = Inactive("Hint", hud);
        image = &picture.AddComponent<engine::Image>();
        auto& switcher = picture.AddComponent<PlatformImageChanger>();
        switcher.androidSprite = "ui/hint_touch";
        switcher.PCSprite = "ui/hint_keys";

        phoneOnly = &Inactive("PhoneOnly");
        phoneOnly->AddComponent<DestroyOnPC>();

        // The HUD goes first because its children cannot wake under an inactive parent. The
        // picture and the phone menu have their own flags off, so each still waits for its own
        // line.
        hud->SetActive(true);
        picture.SetActive(true);
        phoneMenu->SetActive(true);
        phoneOnly->SetActive(true);
        runtime.Step();
    }

    engine::Runtime runtime;
    engine::TestInputBackend* backend = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* hud = nullptr;
    // These three are held through `Ref` because the tests ask whether the objects still exist. A
    // plain pointer could not tell a destroyed object from a living one.
    engine::Ref<engine::GameObject> phoneButtons;
    engine::Ref<engine::GameObject> phoneMenu;
    engine::Ref<engine::GameObject> phoneOnly;
    Menu* menu = nullptr;
    MainGamePlatformChanger* changer = nullptr;
    engine::Image* image = nullptr;
};

struct PlatformCase {
    const char* name;
    bool mouseAsTouch;
    bool phone;
};

class PlatformVariants : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformVariants, PresentationFollowsTheDevice) {
    const PlatformCase& c = GetParam();
    PlatformScene scene;
    // Has to come before Build: the components choose their presentation while Build wakes them.
    engine::InputSystem::Instance()->SetMouseAsTouch(c.mouseAsTouch);
    scene.Build();

    EXPECT_EQ(PlatformKind(), c.phone ? PLATFORM::PHONE : PLATFORM::PC);
    EXPECT_EQ(scene.changer->onPhone(), c.phone);
    EXPECT_EQ(scene.image->sprite, c.phone ? "ui/hint_touch" : "ui/hint_keys");
    EXPECT_FLOAT_EQ(scene.camera->farClipPlane, c.phone ? 300.0f : 110.0f);
    EXPECT_EQ(scene.phoneOnly.Get() != nullptr, c.phone) << "DestroyOnPC";
    EXPECT_EQ(scene.phoneMenu.Get() != nullptr, c.phone) << "DestroyMenuOnPC";
    // An assertion rather than an expectation, because the next line dereferences the reference.
    ASSERT_TRUE(scene.phoneButtons) << "the touch controls are hidden, never removed";
    EXPECT_EQ(scene.phoneButtons->activeSelf(), c.phone);
    // On a desktop both entries go, including the one for the touch buttons, whose object
    // survives. On a phone both stay.
    EXPECT_EQ(scene.menu->menus.size(), c.phone ? 2u : 0u) << "removed menus leave the registry";
    EXPECT_EQ(scene.menu->GetMenu("layout") != nullptr, c.phone);

    // Resuming from the pause reopens the touch controls by id: on a desktop they stay away.
    scene.menu->OpenMenu("phoneButtons");
    // With the desktop registry empty, the id finds no menu, so the call leaves the buttons
    // hidden. On a phone they were already showing and remain so.
    EXPECT_EQ(scene.phoneButtons->activeSelf(), c.phone);
}

INSTANTIATE_TEST_SUITE_P(Platform, PlatformVariants,
                         ::testing::Values(PlatformCase{"Desktop", false, false},
                                           PlatformCase{"PhoneMode", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mouse-as-touch is not switched on here, so the change from PC to PHONE can come only from the
// finger sent through the backend.
TEST(PlatformKind, ARealTouchOnAnEarlierScreenMakesLaterScreensPhone) {
    PlatformScene scene;
    EXPECT_EQ(PlatformKind(), PLATFORM::PC);
    scene.backend->TouchDown(0, {100.0f, 100.0f});
    scene.runtime.Step();
    scene.backend->TouchUp(0);
    scene.runtime.Step();
    scene.runtime.Step();
    EXPECT_EQ(engine::InputSystem::Instance()->touchCount(), 0);
    EXPECT_EQ(PlatformKind(), PLATFORM::PHONE) << "the touch is remembered after the finger lifts";

    // The scene is built after the finger has gone and the touch count is back to zero, so its
    // components must rely on the remembered touch.
    scene.Build();
    EXPECT_TRUE(scene.changer->onPhone());
    EXPECT_TRUE(scene.phoneOnly);
    EXPECT_FLOAT_EQ(scene.camera->farClipPlane, 300.0f);
}

TEST(PlatformKind, PhoneModeFingersAreNoRealTouches) {
    PlatformScene scene;
    engine::InputSystem* input = engine::InputSystem::Instance();
    input->SetMouseAsTouch(true);
    EXPECT_EQ(PlatformKind(), PLATFORM::PHONE);
    scene.backend->PressMouseButton(engine::MouseButton::LEFT);
    scene.runtime.Step();
    ASSERT_EQ(input->touchCount(), 1) << "the mouse acts as a finger";
    scene.backend->ReleaseMouseButton(engine::MouseButton::LEFT);
    scene.runtime.Step();
    // The simulated finger is lifted before the mode goes off. The answer then falls back to PC,
    // which shows that a finger made from the mouse is not remembered as a real touch is.
    input->SetMouseAsTouch(false);
    EXPECT_EQ(PlatformKind(), PLATFORM::PC);
}

TEST(PlatformImageChanger, DesktopWithoutAPictureKeepsThePhoneOne) {
    engine::Runtime runtime;
    auto& go = runtime.CreateGameObject("Hint");
    go.SetActive(false);
    auto& image = go.AddComponent<engine::Image>();
    // `PCSprite` stays unset. The image was given no sprite of its own either, so the expected
    // picture must have been put there by the changer, on a desktop too.
    go.AddComponent<PlatformImageChanger>().androidSprite = "ui/hint_touch";
    go.SetActive(true);
    EXPECT_EQ(image.sprite, "ui/hint_touch");
}

class MouseSenseSaverTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the store exists here although it is declared
    // further down.
    MouseSenseSaverTest() { engine::SettingsStore::SetInstance(store.get()); }
    // The global pointer is cleared while the store is still alive, since members are destroyed
    // after this body. The runtime is declared after the store and so is destroyed before it.
    ~MouseSenseSaverTest() override { engine::SettingsStore::SetInstance(nullptr); }

    /// The options slider (0.2 to 3) with its saver, wired as the scenes wire it.
    MouseSenseSaver& Options() {
        auto& go = runtime.CreateGameObject("SenseSlider");
        go.SetActive(false);
        slider = &go.AddComponent<engine::Slider>();
        slider->minValue = 0.2f;
        slider->maxValue = 3.0f;
        auto& saver = go.AddComponent<MouseSenseSaver>();
        saver.slider = slider;
        // The listener ignores the value it is passed, because `SaveSense` reads the slider
        // itself. It is attached before the object wakes, so an opening that raised the event
        // would write the key, and the first test would notice.
        slider->onValueChanged.AddListener(&saver, [&saver](float) { saver.SaveSense(); });
        go.SetActive(true);
        return saver;
    }

    FirstPersonController& Controller(float sensitivity) {
        auto& go = runtime.CreateGameObject("Player");
        go.SetActive(false);
        auto& controller = go.AddComponent<FirstPersonController>();
        // Set before the controller wakes, so this is the configured base that the stored factor
        // multiplies.
        controller.mouseSensitivity = sensitivity;
        go.SetActive(true);
        return controller;
    }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
    engine::Runtime runtime;
    engine::Slider* slider = nullptr;
};

TEST_F(MouseSenseSaverTest, OpensAtTheStoredFactorWithoutWritingIt) {
    Options();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "nothing stored";
    EXPECT_FALSE(store->HasKey("mouseSense"));

    SaveStatsRecord::SaveMouseSense(2.5f);
    // A second call builds a new slider and repoints `slider` at it, so the next check reads the
    // newly opened one.
    Options();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
}

TEST_F(MouseSenseSaverTest, MovingTheSliderSavesAndTurnsTheLiveControllerAtOnce) {
    FirstPersonController& controller = Controller(2.0f);
    Options();
    // With nothing stored the factor is 1, so the controller keeps its configured 2.
    ASSERT_FLOAT_EQ(controller.mouseSensitivity, 2.0f);

    slider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(store->GetFloat("mouseSense"), 1.5f);
    // Configured 2 times factor 1.5 gives 3.
    EXPECT_FLOAT_EQ(controller.mouseSensitivity, 3.0f);
    slider->SetValue(0.5f);
    // 2 times 0.5 gives 1. Scaling the current 3 instead would give 1.5.
    EXPECT_FLOAT_EQ(controller.mouseSensitivity, 1.0f) << "from the configured sensitivity, not compounded";

    // The next controller (the game scene starting after the menu) reads the saved factor.
    EXPECT_FLOAT_EQ(Controller(4.0f).mouseSensitivity, 2.0f);
}

TEST_F(MouseSenseSaverTest, WithoutAControllerOnlyStores) {
    MouseSenseSaver& saver = Options();
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(SaveStatsRecord::GetMouseSense(), 3.0f);
    // Without its slider the saver has no value to read, so the call must leave the stored 3 as it
    // is.
    saver.slider = nullptr;
    saver.SaveSense();
    EXPECT_FLOAT_EQ(SaveStatsRecord::GetMouseSense(), 3.0f) << "no slider: nothing to save";
}

}  // namespace
