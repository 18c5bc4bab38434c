// The "Player" map as the devices reach it: composites, scaling, layout letters, the hold
// on Buy, and a disabled map.

#include "game/player/Controls.h"

#include <string>
#include <vector>

#include "PlayerInputScene.h"
#include "game/player/IPlayerActions.h"

namespace {

using engine::DeviceKind;
using engine::Key;
using engine::Vector2;
using playerinput::PlayerInputScene;

// Each test gets its own Controls, enabled before the test body runs, so scripted presses reach
// the actions without further set-up. A test that needs a silent map has to disable it itself.
class ControlsTest : public PlayerInputScene {
protected:
    Controls controls;
    ControlsTest() { controls.Enable(); }
    // The handle is returned by value, yet each one works on the same `controls`: a map disabled
    // through one handle reads as disabled through the next.
    PlayerActions Player() { return controls.Player(); }
};

TEST_F(ControlsTest, MapHoldsTheTwentyActionsInOrder) {
    // Comparing whole vectors pins the count and the order together, so an action that is added,
    // dropped or moved fails here even when its name is right.
    const std::vector<std::string> expected = {
        "Horizontal", "Vertical",         "DeltaCam",   "Run",    "Jump", "Shoot", "Aim",  "Reload",
        "Drop",       "DeltaCamX",        "DeltaCamY",  "Crouch", "Gun1", "Gun2",  "Gun3", "Buy",
        "Pause",      "DeltaCamNoMobile", "VRMovement", "VRGrab"};
    std::vector<std::string> names;
    for (engine::InputAction* action : controls.GetEnumerator()) names.push_back(action->name());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(controls.controlSchemes().empty());
    EXPECT_EQ(controls.FindAction("Nada"), nullptr);
    EXPECT_TRUE(controls.Contains(&Player().Buy()));
}

struct KeysCase {
    // Becomes the suffix of the generated test's name. GoogleTest accepts only letters, digits and
    // underscores there and needs each suffix to be unique, hence `aAndD`.
    const char* name;
    std::vector<Key> held;
    float horizontal, vertical;
};

class MovementKeys : public ControlsTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(MovementKeys, CompositesYieldScaledAxes) {
    // All the keys go down before the single frame, so the composites resolve them together rather
    // than one after another.
    for (Key key : GetParam().held) backend.PressKey(key);
    Frame();
    // Opposite keys count as -1 and +1 and the sum is scaled by 1.5, so A with D cancels to 0. W
    // with A yields the full -1.5 and 1.5: the two axes are separate actions, so a diagonal is not
    // shortened to unit length.
    EXPECT_FLOAT_EQ(Player().Horizontal().ReadValue<float>(), GetParam().horizontal);
    EXPECT_FLOAT_EQ(Player().Vertical().ReadValue<float>(), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(Table, MovementKeys,
                         ::testing::Values(KeysCase{"none", {}, 0.0f, 0.0f},
                                           KeysCase{"d", {Key::D}, 1.5f, 0.0f},
                                           KeysCase{"aAndD", {Key::A, Key::D}, 0.0f, 0.0f},
                                           KeysCase{"wa", {Key::W, Key::A}, -1.5f, 1.5f},
                                           KeysCase{"s", {Key::S}, 0.0f, -1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, GamepadSticksAreScaledBindingFirstThenAction) {
    const int pad = backend.AddDevice(DeviceKind::GAMEPAD);
    backend.SetControl(pad, "leftStick", Vector2(-1.0f, 0.0f));
    backend.SetControl(pad, "rightStick", Vector2(1.0f, 0.0f));
    Frame();
    // A fully tilted stick gives the same -1.5 as a held A key, so pad and keyboard drive movement
    // over the same range.
    EXPECT_FLOAT_EQ(Player().Horizontal().ReadValue<float>(), -1.5f);
    EXPECT_EQ(Player().DeltaCamNoMobile().ReadValue<Vector2>(),
              Vector2(4.5f, 0.0f));  // x 3 on the binding, x 1.5 on the action
    EXPECT_FLOAT_EQ(Player().DeltaCamX().ReadValue<float>(), 1.0f);  // unscaled
}

TEST_F(ControlsTest, MouseDeltaIsScaledBindingFirstThenAction) {
    // A mouse reports far more pixels than a stick's tilt per frame: x 0.05 on the binding,
    // x 1.5 on the action.
    backend.MoveMouse({100.0f, -40.0f});
    Frame();
    // Both look actions have to agree on the same mouse motion. 100 * 0.05 * 1.5 is 7.5 and -40 *
    // 0.05 * 1.5 is -3, so y takes the same two factors as x and keeps its sign.
    for (const Vector2 delta :
         {Player().DeltaCamNoMobile().ReadValue<Vector2>(), Player().DeltaCam().ReadValue<Vector2>()}) {
        EXPECT_NEAR(delta.x, 7.5f, 1e-4f);
        EXPECT_NEAR(delta.y, -3.0f, 1e-4f);
    }
}

TEST_F(ControlsTest, LayoutLettersMoveWhilePhysicalKeysStay) {
    // An AZERTY keyboard: the letters A and W sit on the physical Q and Z keys, and R on T
    // to prove the reload key does not follow letters.
    backend.SetLayoutLetter('a', Key::Q);
    // The letters trade places in pairs, 'a' with 'q' and 'w' with 'z', so that no two of these
    // four end up on one key.
    backend.SetLayoutLetter('q', Key::A);
    backend.SetLayoutLetter('w', Key::Z);
    backend.SetLayoutLetter('z', Key::W);
    backend.SetLayoutLetter('r', Key::T);
    Frame();
    // Physical Q now carries 'a' and physical Z carries 'w', which makes this left and forward.
    // Movement bound to key positions would read 0 on both axes.
    backend.PressKey(Key::Q);
    backend.PressKey(Key::Z);
    Frame();
    EXPECT_FLOAT_EQ(Player().Horizontal().ReadValue<float>(), -1.5f);
    EXPECT_FLOAT_EQ(Player().Vertical().ReadValue<float>(), 1.5f);
    backend.ReleaseKey(Key::Q);
    backend.ReleaseKey(Key::Z);
    backend.PressKey(Key::W);  // carries 'z' now: no movement
    // The letter 'r' sits on T by now, so Reload can read 1 below only if its binding goes by the
    // key's position.
    backend.PressKey(Key::R);
    Frame();
    EXPECT_FLOAT_EQ(Player().Vertical().ReadValue<float>(), 0.0f);
    EXPECT_FLOAT_EQ(Player().Reload().ReadValue<float>(), 1.0f);
}

// Logs each phase of Run, Gun1 and Buy as "<action> <phase>", in the order of arrival. The other
// callbacks are empty, so events of those actions never show up in an expected log.
struct PhaseRecorder : IPlayerActions {
    std::vector<std::string> log;
    void Note(const char* action, const CallbackContext& c) {
        // A context that is neither started nor performed is logged as canceled, so there is no
        // separate mark for an unexpected phase.
        log.push_back(std::string(action) + (c.started()     ? " started"
                                             : c.performed() ? " performed"
                                                             : " canceled"));
    }
    void OnHorizontal(const CallbackContext&) override {}
    void OnVertical(const CallbackContext&) override {}
    void OnDeltaCam(const CallbackContext&) override {}
    void OnRun(const CallbackContext& c) override { Note("Run", c); }
    void OnJump(const CallbackContext&) override {}
    void OnShoot(const CallbackContext&) override {}
    void OnAim(const CallbackContext&) override {}
    void OnReload(const CallbackContext&) override {}
    void OnDrop(const CallbackContext&) override {}
    void OnDeltaCamX(const CallbackContext&) override {}
    void OnDeltaCamY(const CallbackContext&) override {}
    void OnCrouch(const CallbackContext&) override {}
    void OnGun1(const CallbackContext& c) override { Note("Gun1", c); }
    void OnGun2(const CallbackContext&) override {}
    void OnGun3(const CallbackContext&) override {}
    void OnBuy(const CallbackContext& c) override { Note("Buy", c); }
    void OnPause(const CallbackContext&) override {}
    void OnDeltaCamNoMobile(const CallbackContext&) override {}
    void OnVRMovement(const CallbackContext&) override {}
    void OnVRGrab(const CallbackContext&) override {}
};

struct HoldCase {
    const char* name;
    int heldFrames;
    // The complete log expected after the release, in order; an extra or repeated phase fails the
    // case as well.
    std::vector<std::string> phases;
};

class BuyHold : public ControlsTest, public ::testing::WithParamInterface<HoldCase> {};

// Ten frames are about 0.17 s, short of the hold, so the release cancels without a perform. Forty
// frames are about 0.67 s, so the perform comes while the key is still down and the cancel follows
// at release.
TEST_P(BuyHold, PerformsOnlyAfterTheHoldTime) {
    PhaseRecorder recorder;
    Player().AddCallbacks(&recorder);
    backend.PressKey(Key::F);
    Frames(GetParam().heldFrames);
    backend.ReleaseKey(Key::F);
    // The release is scripted after the held frames, so one more frame is needed for its cancel to
    // reach the recorder.
    Frame();
    EXPECT_EQ(recorder.log, GetParam().phases);
}

// 0.4 s of hold is 24 frames at 1/60 s.
INSTANTIATE_TEST_SUITE_P(Table, BuyHold,
                         ::testing::Values(HoldCase{"short", 10, {"Buy started", "Buy canceled"}},
                                           HoldCase{
                                               "long", 40, {"Buy started", "Buy performed", "Buy canceled"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, CallbackReceiversRegisterOnceAndUnregisterCleanly) {
    PhaseRecorder recorder;
    Player().AddCallbacks(&recorder);
    Player().AddCallbacks(&recorder);  // already on the list: no second subscription
    backend.PressKey(Key::DIGIT1);
    Frame();
    // A second subscription would have logged each of these phases twice.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Gun1 started", "Gun1 performed"}));
    recorder.log.clear();
    Player().RemoveCallbacks(&recorder);
    // The release comes after the removal on purpose: a receiver still subscribed would log "Gun1
    // canceled" here.
    backend.ReleaseKey(Key::DIGIT1);
    Frame();
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(ControlsTest, DisabledMapReadsZeroAndNotifiesNothing) {
    PhaseRecorder recorder;
    Player().AddCallbacks(&recorder);
    // The recorder is registered before the map is disabled, so the empty log shows that the map
    // is silent, not that nobody listens. Run is used because the recorder does log that action.
    Player().Disable();
    EXPECT_FALSE(Player().enabled());
    backend.PressKey(Key::LEFT_SHIFT);
    Frame();
    EXPECT_FLOAT_EQ(Player().Run().ReadValue<float>(), 0.0f);
    EXPECT_TRUE(recorder.log.empty());
}

}  // namespace
