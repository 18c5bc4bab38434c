/*
 * Feeds made-up SDL events and a virtual game controller through the SDL input backend and checks
 * what comes out as actions, mouse and touch state, devices and UI pointer events. Events go into
 * SDL's queue and have no effect until the runtime steps, so each test pushes, steps, then reads.
 * SDL and the window are set up before the runtime and torn down after it, because the backend
 * relies on SDL being up.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "../ui/UiTestScene.h"
#include "InputFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Vector2;
using inputtest::Action;
using inputtest::Asset;
using inputtest::Binding;

/// SDL with the dummy video driver and one 800 x 600 window, for synthetic events.
class SdlInputBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during SDL_Init, so this has to be set before it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy window never has focus, and SDL drops pad events of unfocused windows.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 800, 600, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Drops what opening the window queued, so the first step sees only events a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        runtime = std::make_unique<engine::Runtime>();
        input = &runtime->GetOrAddSubsystem<engine::InputSystem>();
        const engine::Status made = input->UseSdlBackend();
        ASSERT_TRUE(made) << made.ErrorText();
    }
    void TearDown() override {
        // The runtime goes first so the input system can still call SDL while it shuts down. SetUp
        // may have stopped early, hence the null check on the window.
        runtime.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // SDL_PushEvent copies the event, so a caller may edit and push the same struct again. It
    // returns 1 when the event is queued, 0 when it is filtered out and a negative value on error.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    SDL_Window* window = nullptr;
    std::unique_ptr<engine::Runtime> runtime;
    engine::InputSystem* input = nullptr;
};

TEST_F(SdlInputBackendTest, KeysMouseAndFingersReachTheBindings) {
    auto asset = engine::InputActionAsset::FromJson(
                     Asset({Action("Left", "Button", "Button"), Action("Reload", "Button", "Button"),
                            Action("Look", "Value", "Vector2", "", "", true)},
                           {Binding("Left", "<Keyboard>/#(A)"), Binding("Reload", "<Keyboard>/r"),
                            Binding("Look", "<Mouse>/delta")}))
                     .Value();
    asset->Enable();
    const Uint32 windowId = SDL_GetWindowID(window);

    // A French keyboard: the key in the US "Q" position types an A.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = windowId;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_Q;
    key.key.keysym.sym = SDLK_a;
    Push(key);
    key.key.keysym.scancode = SDL_SCANCODE_R;
    key.key.keysym.sym = SDLK_r;
    Push(key);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId;
    motion.motion.x = 100;
    motion.motion.y = 50;
    motion.motion.xrel = 10;
    motion.motion.yrel = 4;
    Push(motion);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.windowID = windowId;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1234;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Push(finger);

    runtime->Step();
    // The "#(A)" binding goes by the character typed, so the key at position Q that types an A
    // drives Left.
    EXPECT_EQ(input->KeyForCharacter('a'), engine::Key::Q);
    EXPECT_FLOAT_EQ(asset->FindAction("Left")->ReadValue<float>(), 1.0f);
    EXPECT_FLOAT_EQ(asset->FindAction("Reload")->ReadValue<float>(), 1.0f);
    // SDL's y grows downward; ours grows upward from the bottom of the window.
    EXPECT_EQ(asset->FindAction("Look")->ReadValue<Vector2>(), Vector2(10.0f, -4.0f));
    // In a window 600 high, SDL's y of 50 becomes 600 - 50 = 550.
    EXPECT_EQ(input->mousePosition(), Vector2(100.0f, 550.0f));
    ASSERT_EQ(input->touchCount(), 1);
    // SDL's finger id 1234 is not passed on: the first touch gets id 0.
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    // Finger coordinates are fractions of the window: 0.25 * 800 = 200 and, flipped, (1 - 0.5) *
    // 600 = 300.
    EXPECT_EQ(input->touches()[0].position, Vector2(200.0f, 300.0f));

    finger.type = SDL_FINGERUP;
    Push(finger);
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    key.key.keysym.scancode = SDL_SCANCODE_Q;
    key.key.keysym.sym = SDLK_a;
    Push(key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    runtime->Step();
    // A lifted finger stays in the list for this frame, so code can see its ENDED phase.
    EXPECT_EQ(input->touches()[0].phase, engine::TouchPhase::ENDED);
    EXPECT_FLOAT_EQ(asset->FindAction("Left")->ReadValue<float>(), 0.0f);
    EXPECT_TRUE(runtime->QuitRequested());
}

TEST_F(SdlInputBackendTest, GameControllersArePluggedReadAndUnplugged) {
    auto asset =
        engine::InputActionAsset::FromJson(
            Asset({Action("Jump", "Button", "Button"), Action("Move", "Value", "Vector2", "", "", true),
                   Action("Shoot", "Button", "Button")},
                  {Binding("Jump", "<Gamepad>/buttonSouth"), Binding("Move", "<Gamepad>/leftStick"),
                   Binding("Shoot", "<Gamepad>/rightTrigger")}))
            .Value();
    asset->Enable();
    // Asking for the full SDL controller axis and button counts lets the SDL_CONTROLLER constants
    // serve as joystick indices below. The result is a device index, or negative on failure.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    runtime->Step();
    int pads = 0;
    for (const auto& d : input->devices()) pads += d->kind() == engine::DeviceKind::GAMEPAD ? 1 : 0;
    EXPECT_EQ(pads, 1);

    // SDL finds a joystick by instance id only if it is open, so a non-null result shows the
    // backend opened the pad.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    // A virtual pad's trigger axis spans the full range; its middle is a half-pulled trigger.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    runtime->Step();
    EXPECT_FLOAT_EQ(asset->FindAction("Jump")->ReadValue<float>(), 1.0f);
    EXPECT_NEAR(asset->FindAction("Move")->ReadValue<Vector2>().x, 1.0f, 1e-4f);
    EXPECT_NEAR(asset->FindAction("Move")->ReadValue<Vector2>().y, 0.0f, 1e-4f);
    // Raw 0 lies halfway between -32768 and 32767, so the pull is about 32768 / 65535 = 0.50001;
    // the tolerance takes up the uneven range.
    EXPECT_NEAR(asset->FindAction("Shoot")->ReadValue<float>(), 0.5f, 1e-3f);

    // Pushing the stick up: SDL reports negative y, the action positive.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // The negative end goes one further than the positive: even 32768 / 32767 = 1.00003 is within
    // the tolerance around 1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    runtime->Step();
    EXPECT_NEAR(asset->FindAction("Move")->ReadValue<Vector2>().y, 1.0f, 1e-4f);

    // The A button is still down here, so the pad's removal itself must release Jump.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    runtime->Step();
    EXPECT_FLOAT_EQ(asset->FindAction("Jump")->ReadValue<float>(), 0.0f);
    pads = 0;
    for (const auto& d : input->devices()) pads += d->kind() == engine::DeviceKind::GAMEPAD ? 1 : 0;
    EXPECT_EQ(pads, 0);
}

struct SameFrameCase {
    const char* name;
    Uint32 down, up;
    const char* pointer;  // the pointer id the events carry
};

class SameFrameClick : public SdlInputBackendTest, public ::testing::WithParamInterface<SameFrameCase> {};

// An instant click (or tap) lands both its press and its release in one frame's events.
TEST_P(SameFrameClick, PressAndReleaseInOneFrameStillDownUpAndClick) {
    const SameFrameCase& c = GetParam();
    engine::Canvas::SetScreenSize(800, 600);
    engine::GameObject& canvas = runtime->CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& button = runtime->CreateGameObject("Jogar");
    button.transform().SetParent(&canvas.transform(), false);
    button.AddComponent<engine::RectTransform>().sizeDelta = {200, 80};  // centred on (400, 300)
    button.AddComponent<engine::Image>();
    std::vector<std::string> log;
    button.AddComponent<uitest::PointerProbe>(log);
    engine::EventSystem::Instance()->SetPointerSource(&input->pointerSource());
    // The log is not cleared after this idle step, so the exact comparison below also shows that
    // it raised nothing.
    runtime->Step();

    SDL_Event e{};
    e.type = c.down;
    if (c.down == SDL_MOUSEBUTTONDOWN) {
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        // Flipped, y 290 is 310, so (410, 310) lies inside the button, which covers x 300 to 500
        // and y 260 to 340.
        e.button.x = 410;
        e.button.y = 290;
    } else {
        e.tfinger.windowID = SDL_GetWindowID(window);
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = 99;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.5f;
    }
    Push(e);
    e.type = c.up;
    Push(e);
    runtime->Step();
    const std::string p = c.pointer;
    // The mouse reports pointer id -1, the finger its mapped id 0 rather than SDL's 99.
    EXPECT_EQ(log, (std::vector<std::string>{"Jogar:down:" + p, "Jogar:up:" + p, "Jogar:click:" + p}));

    log.clear();
    runtime->Step();
    EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFrameClick,
                         ::testing::Values(SameFrameCase{"mouse", SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                                                         "-1"},
                                           SameFrameCase{"finger", SDL_FINGERDOWN, SDL_FINGERUP, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
