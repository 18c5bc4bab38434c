// The input manager: one-frame edges seen by every reader, the held-buy event, the touch
// look rules and the virtual-reality start-up.

#include "game/player/InputManager.h"

#include <memory>
#include <string>
#include <vector>

#include "PlayerInputScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/XrRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DoOnPlayerLost.h"
#include "game/ui/touch/MyOnScreenStick.h"
#include "game/ui/touch/UITapChecker.h"

namespace {

using engine::Key;
using engine::LogLevel;
using engine::Vector2;

/// Reads the edges in its own per-frame step, as the game's readers do.
class EdgeReader : public engine::Component {
public:
    // One entry per frame, empty when no edge was seen. The position in the list therefore tells
    // in which frame an edge appeared.
    std::vector<std::string> frames;
    void Update() override {
        // The result is used without a null check, so a manager has to exist whenever a reader is
        // updated.
        InputManager* m = InputManager::Singleton();
        std::string seen;
        // The order of these checks fixes the order of the labels within an entry. Expected
        // strings such as "shootDown shootUp " depend on it, and on the trailing space after each
        // label.
        if (m->GetJumpDown()) seen += "jump ";
        if (m->GetShootDown()) seen += "shootDown ";
        if (m->GetShootUp()) seen += "shootUp ";
        if (m->GetBuyDown()) seen += "buy ";
        if (m->GetPauseDown()) seen += "pause ";
        if (m->GetDropDown()) seen += "drop ";
        frames.push_back(seen);
    }
};

/// A headset that is found when asked for.
class FakeXr : public engine::XrRuntime {
public:
    // Cleared by a test to play a machine without a headset. Initialization still completes then,
    // but no loader becomes active, which is how the failure shows.
    bool present = true;
    // Records whether the subsystems are running, so that a test can tell a real start from a mere
    // loader initialization.
    bool started = false;
    // Completes within the call, so waiting code finds the loader ready at its first check.
    void InitializeLoader() override { complete = true; }
    bool IsInitializationComplete() const override { return complete; }
    bool HasActiveLoader() const override { return present && complete; }
    std::string ActiveLoaderName() const override { return present ? "Fake" : ""; }
    void StartSubsystems() override { started = true; }
    void StopSubsystems() override { started = false; }
    void DeinitializeLoader() override { complete = false; }

private:
    bool complete = false;
};

class InputManagerTest : public playerinput::PlayerInputScene {
protected:
    // Captures from construction on, before any manager wakes, so the start-up messages are
    // included.
    engine::LogCapture log;
    engine::GameObject& managerObject = runtime.CreateGameObject("InputManager");
    InputManager* manager = nullptr;
    EdgeReader* reader = nullptr;

    // `lost` is static and outlives a test. It is reset both here and in the destructor, so
    // neither an earlier test nor this one can leave pause blocked for others.
    InputManagerTest() { DoOnPlayerLost::lost = false; }
    ~InputManagerTest() override {
        // Removes a headset installed by the test, so that the next one does not start in virtual
        // reality.
        engine::XrRuntime::SetInstance(nullptr);
        DoOnPlayerLost::lost = false;
    }

    /// Adds the manager (configured by `configure` before it wakes) and a reader.
    void Start(const std::function<void(InputManager&)>& configure = {}) {
        // The object is inactive while the component is added, which delays its waking until
        // `configure` has set the fields.
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<InputManager>();
        if (configure) configure(*manager);
        managerObject.SetActive(true);
        reader = &runtime.CreateGameObject("reader").AddComponent<EdgeReader>();
        // This frame lets the manager and the reader start. Its entry is then discarded, so a
        // test's first recorded frame is the first one it runs itself.
        Frame();
        reader->frames.clear();
    }
    // Hands over the entries and leaves the list empty, so each call covers just the frames since
    // the previous one.
    std::vector<std::string> Seen() { return std::exchange(reader->frames, {}); }
};

TEST_F(InputManagerTest, PressIsSeenInExactlyItsFrameByReaders) {
    Start();
    backend.PressKey(Key::SPACE);
    // The key stays down for all three frames, yet only the first may report the jump; the fourth
    // entry belongs to the release.
    Frames(3);
    backend.ReleaseKey(Key::SPACE);
    Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"jump ", "", "", ""}));
    EXPECT_FALSE(manager->GetJumpDown());  // cleared after every reader
}

TEST_F(InputManagerTest, PressAndReleaseInOneFrameGiveBothEdges) {
    Start();
    // Both events arrive before a frame runs. Comparing only the button's state at each frame
    // would find it up both times and lose the click.
    backend.PressMouseButton(engine::MouseButton::LEFT);
    backend.ReleaseMouseButton(engine::MouseButton::LEFT);
    Frames(2);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"shootDown shootUp ", ""}));
}

TEST_F(InputManagerTest, PauseIsIgnoredOnceTheGameIsLost) {
    Start();
    backend.PressKey(Key::ESCAPE);
    Frame();
    // The key has to come up before it can give a new press. Without the release, the last entry
    // would be empty even if the lost game were not checked.
    backend.ReleaseKey(Key::ESCAPE);
    Frame();
    DoOnPlayerLost::lost = true;
    backend.PressKey(Key::ESCAPE);
    Frame();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"pause ", "", ""}));
}

TEST_F(InputManagerTest, HeldBuyRaisesOnceEvenAfterReEnabling) {
    Start();
    int held = 0;
    manager->onHeldBuy.Add(this, [&held] { ++held; });
    // Two rounds of disabling and enabling would leave extra subscriptions if the manager added
    // one each time it is enabled, and `held` would then exceed 1.
    managerObject.SetActive(false);
    managerObject.SetActive(true);
    managerObject.SetActive(false);
    managerObject.SetActive(true);
    backend.PressKey(Key::F);
    Frames(30);  // past the 0.4 s hold
    EXPECT_EQ(held, 1);
    const std::vector<std::string> seen = Seen();
    ASSERT_EQ(seen.size(), 30u);
    // The buy edge belongs to the press itself, in the first frame, while the held event comes
    // about 24 frames later. Reaching the hold must not produce a second edge.
    EXPECT_EQ(seen[0], "buy ");
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], "") << "frame " << i;
}

TEST_F(InputManagerTest, LookWithoutTouchesIsTheScaledMouse) {
    Start();
    backend.MoveMouse({40.0f, 20.0f});
    Frame();
    // The mouse factors 0.05 and 1.5 apply: 40 * 0.075 is 3 and 20 * 0.075 is 1.5.
    const Vector2 delta = manager->GetDeltaCam();
    EXPECT_NEAR(delta.x, 3.0f, 1e-4f);
    EXPECT_NEAR(delta.y, 1.5f, 1e-4f);
}

TEST_F(InputManagerTest, DisabledManagerReadsNothing) {
    Start();
    // Only the manager's object goes inactive. The reader sits on another object and still runs in
    // the next frame, so the getters have to work on a disabled manager.
    managerObject.SetActive(false);
    backend.PressKey(Key::D);
    backend.PressKey(Key::SPACE);
    Frame();
    EXPECT_FLOAT_EQ(manager->GetHorizontal(), 0.0f);
    EXPECT_FALSE(manager->GetJumpDown());
}

/// A phone screen with a far button and the shoot button, each with a tap checker.
class TouchLook : public InputManagerTest {
protected:
    engine::GameObject* canvasObject = nullptr;
    engine::GameObject* farButton = nullptr;
    engine::GameObject* shootButton = nullptr;
    MyOnScreenStick* shootStick = nullptr;

    TouchLook() {
        // The order matters: the screen size is set before the canvas refreshes, and the buttons
        // exist before `Start`, whose callback hands them to the manager before it wakes.
        engine::Canvas::SetScreenSize(800, 600);
        canvasObject = &runtime.CreateGameObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>().Refresh();
        // Feeds the scripted touches to the UI as well, so one TouchDown reaches both the tap
        // checkers and the manager.
        engine::EventSystem::Instance()->SetPointerSource(&input.pointerSource());
        farButton = &Button("far", {100, 100});
        shootButton = &Button("shoot", {700, 100});
        shootStick = &shootButton->AddComponent<MyOnScreenStick>();
        Start([this](InputManager& m) {
            m.farButtons = {farButton};
            m.maxDistToLeftStick = 60.0f;
            m.shootStick = shootStick;
            m.shootBt_Tap = shootButton->GetComponent<UITapChecker>();
        });
    }
    // The screen size is shared by every canvas in the process: later tests expect the default.
    ~TouchLook() override { engine::Canvas::SetScreenSize(1920, 1080); }
    engine::GameObject& Button(const std::string& name, Vector2 centre) {
        engine::GameObject& go = runtime.CreateGameObject(name);
        go.transform().SetParent(&canvasObject->transform(), false);
        auto& rect = go.AddComponent<engine::RectTransform>();
        // Both anchors sit in the canvas's corner at the origin, so `centre` is in the same
        // coordinates as the touches. A button placed at (100, 100) spans 60 to 140 on each axis.
        rect.anchorMin = rect.anchorMax = Vector2(0.0f, 0.0f);
        rect.sizeDelta = {80.0f, 80.0f};
        rect.SetAnchoredPosition(centre);
        go.AddComponent<engine::Image>();
        go.AddComponent<UITapChecker>();
        return go;
    }
};

TEST_F(TouchLook, FingerOnATappedFarButtonDoesNotTurnTheCamera) {
    backend.TouchDown(1, {100, 100});
    backend.TouchDown(2, {400, 300});
    // The touches need a frame of their own, so that the button counts as tapped before either
    // finger moves.
    Frame();
    ASSERT_TRUE(farButton->GetComponent<UITapChecker>()->tapped());
    backend.TouchMove(1, {110, 100});
    backend.TouchMove(2, {405, 297});
    Frame();
    // Only the second finger counts: from (400, 300) to (405, 297) is (5, -3). Adding the first
    // would give (15, -3). Touch motion is taken in pixels, without the mouse factors.
    EXPECT_EQ(manager->GetDeltaCam(), Vector2(5.0f, -3.0f));
}

TEST_F(TouchLook, FreshlyPressedShootButtonLooksOnlyOnceItsStickWakes) {
    shootStick->SetMovementRange(0.0f);  // as the stop-stick-on-hold keeps it until the hold time
    backend.TouchDown(1, {700, 100});
    Frame();
    ASSERT_TRUE(shootButton->GetComponent<UITapChecker>()->tapped());
    backend.TouchMove(1, {705, 100});
    Frame();
    EXPECT_EQ(manager->GetDeltaCam(), Vector2(0.0f, 0.0f));  // no mouse or pad: the fallback is zero
    shootStick->SetMovementRange(50.0f);
    backend.TouchMove(1, {710, 100});
    Frame();
    // Only the motion since the previous frame counts, from 705 to 710. The 5 pixels moved while
    // the range was zero are not made up for.
    EXPECT_EQ(manager->GetDeltaCam(), Vector2(5.0f, 0.0f));
}

TEST_F(InputManagerTest, WithoutAHeadsetStartUpWarnsAndStaysFlat) {
    auto xr = std::make_unique<FakeXr>();
    xr->present = false;
    engine::XrRuntime::SetInstance(std::move(xr));
    Start();
    Frames(3);
    EXPECT_FALSE(manager->isUsingVR());
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Initializing XR..."));
    EXPECT_TRUE(
        log.Has(LogLevel::WARNING, "Initializing XR Failed. Check Editor or Player log for details."));
    // Initialization completed but left no active loader, so the start-up has to end before the
    // subsystems are started.
    EXPECT_FALSE(log.Has(LogLevel::WARNING, "Starting XR..."));
}

TEST_F(InputManagerTest, LaterStartUpsWithoutAHeadsetLogTheirFailureAtDebugLevel) {
    auto xr = std::make_unique<FakeXr>();
    xr->present = false;
    engine::XrRuntime::SetInstance(std::move(xr));
    Start();
    Frames(3);
    // Every scene brings its own manager, and each tries the headset again.
    for (int scene = 0; scene < 2; ++scene) {
        runtime.CreateGameObject("InputManager").AddComponent<InputManager>();
        Frames(3);
    }
    for (const char* text :
         {"Initializing XR...", "Initializing XR Failed. Check Editor or Player log for details."}) {
        // Three managers start in total: the first accounts for the one warning of each text, the
        // two from the loop for the two debug entries.
        EXPECT_EQ(log.Count(LogLevel::WARNING, text), 1) << text;
        EXPECT_EQ(log.Count(LogLevel::DEBUG, text), 2) << text;
    }
}

TEST_F(InputManagerTest, HeadsetSwitchesAxesToTheHandAndDropsWhileTheGripIsOpen) {
    auto owned = std::make_unique<FakeXr>();
    // Ownership moves to the runtime on the next line, but the object stays where it is, so this
    // reference is valid until the fixture's destructor clears the instance.
    FakeXr& xr = *owned;
    engine::XrRuntime::SetInstance(std::move(owned));
    const int left = backend.AddDevice(engine::DeviceKind::XR_CONTROLLER, "LeftHand");
    const int right = backend.AddDevice(engine::DeviceKind::XR_CONTROLLER, "RightHand");
    Start();
    Frames(2);
    ASSERT_TRUE(manager->isUsingVR());
    EXPECT_TRUE(xr.started);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Starting XR..."));

    backend.SetControl(left, "Primary2DAxis", Vector2(0.0f, 1.0f));
    backend.PressKey(Key::D);  // keyboard movement no longer counts
    // Throws away the entries of the start-up frames, so the next check covers exactly the two
    // frames that follow.
    Seen();
    Frames(2);
    // The held D would give 1.5 here if the keyboard still counted. The hand's stick is pushed
    // straight up, so it adds 0 sideways and 1 * 1.5 to the vertical axis.
    EXPECT_FLOAT_EQ(manager->GetHorizontal(), 0.0f);
    EXPECT_FLOAT_EQ(manager->GetVertical(), 1.5f);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"drop ", "drop "}));
    backend.SetControl(right, "gripPressed", 1.0f);
    Frames(2);
    EXPECT_EQ(Seen(),
              (std::vector<std::string>{"drop ", ""}));  // the frame's reset reads the grip after readers
}

}  // namespace
