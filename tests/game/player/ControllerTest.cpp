// The first-person controller on a real rigid body standing on a floor, driven through the
// input manager by the scripted devices.

#include "game/player/FirstPersonController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayerInputScene.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SaveStatsRecord.h"
#include "game/player/InputManager.h"

namespace {

using engine::Key;
using engine::Vector3;

constexpr float STEP = 0.02f;

/// Reads the body's velocity in the physics step and in the frame step, at its execution
/// order: before the controller (-1) it sees what the controller starts from, after it (+1)
/// what the controller left.
class VelocityProbe : public engine::Component {
public:
    explicit VelocityProbe(int order) : order(order) {}
    int ExecutionOrder() const override { return order; }
    void FixedUpdate() override { fixed = GetComponent<engine::Rigidbody>()->velocity(); }
    void Update() override { frame = GetComponent<engine::Rigidbody>()->velocity(); }
    Vector3 fixed{0.0f};
    Vector3 frame{0.0f};

private:
    int order;
};

class ControllerTest : public playerinput::PlayerInputScene {
protected:
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateMemoryOnly();
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Camera* camera = nullptr;
    engine::Image* crosshair = nullptr;
    engine::Image* barBackground = nullptr;
    engine::Image* bar = nullptr;
    engine::CanvasGroup* barGroup = nullptr;
    VelocityProbe* before = nullptr;
    VelocityProbe* after = nullptr;

    ControllerTest() { engine::SettingsStore::SetInstance(store.get()); }
    ~ControllerTest() override { engine::SettingsStore::SetInstance(nullptr); }

    /// A 100 by 100 floor whose top is at y = 0, the input manager, and the player standing on
    /// the floor: a capsule 2 high with a camera mount, a camera, a crosshair and a stamina bar.
    /// `configure` sets the controller's fields before it wakes, as scene data would.
    FirstPersonController& Build(const std::function<void(FirstPersonController&)>& configure = {}) {
        auto& floor = runtime.CreateGameObject("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        runtime.CreateGameObject("Input").AddComponent<InputManager>();

        player = &runtime.CreateGameObject("Player");
        player->SetActive(false);
        player->transform().SetPosition({0.0f, 1.0f, 0.0f});
        body = &player->AddComponent<engine::Rigidbody>();
        body->mass = 2.0f;
        body->SetFreezeRotation(true);
        player->AddComponent<engine::CapsuleCollider>();
        before = &player->AddComponent<VelocityProbe>(-1);
        after = &player->AddComponent<VelocityProbe>(1);

        crosshair = &Child("Crosshair").AddComponent<engine::Image>();
        auto& joint = Child("Joint");
        joint.transform().SetLocalPosition({0.0f, 0.7f, 0.0f});
        auto& eye = runtime.CreateGameObject("Camera");
        eye.transform().SetParent(&joint.transform(), false);
        camera = &eye.AddComponent<engine::Camera>();
        auto& barRoot = Child("SprintBar");
        barGroup = &barRoot.AddComponent<engine::CanvasGroup>();
        auto& background = runtime.CreateGameObject("BarBG");
        background.transform().SetParent(&barRoot.transform(), false);
        barBackground = &background.AddComponent<engine::Image>();
        auto& fill = runtime.CreateGameObject("Bar");
        fill.transform().SetParent(&barRoot.transform(), false);
        bar = &fill.AddComponent<engine::Image>();

        auto& controller = player->AddComponent<FirstPersonController>();
        controller.playerCamera = camera;
        controller.joint = &joint.transform();
        controller.sprintBarBG = barBackground;
        controller.sprintBar = bar;
        controller.crosshairImage = "crosshair";
        if (configure) configure(controller);
        player->SetActive(true);
        Settle();
        return controller;
    }
    engine::GameObject& Child(const std::string& name) {
        auto& child = runtime.CreateGameObject(name);
        child.transform().SetParent(&player->transform(), false);
        return child;
    }
    /// Lets the body come to rest on the floor.
    void Settle() {
        for (int i = 0; i < 20; ++i) Step();
    }
    /// One frame holding exactly one physics step.
    void Step() { runtime.Step(STEP); }
    static float Horizontal(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

TEST_F(ControllerTest, MovesTheBodyByVelocityChangesTowardTheTargetSpeed) {
    FirstPersonController& controller = Build([](FirstPersonController& c) { c.enableSprint = false; });
    ASSERT_TRUE(controller.isGrounded());
    EXPECT_EQ(FirstPersonController::Singleton(), &controller);

    backend.PressKey(Key::D);
    for (int i = 0; i < 5; ++i) {
        Step();
        // Walking speed 5 times the 1.5 of the axis, reached at once since the change fits.
        EXPECT_FLOAT_EQ(after->fixed.x, 7.5f);
        EXPECT_FLOAT_EQ(after->fixed.y, before->fixed.y) << "vertical motion is never touched";
        EXPECT_NEAR(after->fixed.z, 0.0f, 1e-4f);
    }
    EXPECT_TRUE(controller.isWalking);
    EXPECT_GT(player->transform().position().x, 0.4f);

    // Released: braking, at most maxVelocityChange per step on each axis.
    controller.maxVelocityChange = 2.0f;
    backend.ReleaseKey(Key::D);
    Step();
    EXPECT_NEAR(after->fixed.x - before->fixed.x, -2.0f, 1e-4f);
    EXPECT_FALSE(controller.isWalking);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_NEAR(after->fixed.x, 0.0f, 1e-4f);

    // The target follows the body's turn: forward is wherever the player faces.
    controller.maxVelocityChange = 10.0f;
    player->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    backend.PressKey(Key::W);
    Step();
    const Vector3 expected = player->transform().forward() * 7.5f;
    EXPECT_NEAR(after->fixed.x, expected.x, 1e-3f);
    EXPECT_NEAR(after->fixed.z, expected.z, 1e-3f);
}

TEST_F(ControllerTest, JumpsWithOneImpulseOnlyFromTheGround) {
    FirstPersonController& controller = Build([](FirstPersonController& c) { c.jumpPower = 10.0f; });
    ASSERT_TRUE(controller.isGrounded());

    backend.PressKey(Key::SPACE);
    Step();
    // An impulse: the velocity gains jumpPower over the mass.
    EXPECT_NEAR(after->frame.y - before->frame.y, 5.0f, 1e-4f);
    backend.ReleaseKey(Key::SPACE);
    for (int i = 0; i < 15; ++i) Step();
    ASSERT_FALSE(controller.isGrounded());
    EXPECT_GT(player->transform().position().y, 1.8f);

    // In the air the jump does nothing, whether pressed or called.
    backend.PressKey(Key::SPACE);
    Step();
    EXPECT_FLOAT_EQ(after->frame.y, before->frame.y);
    const float falling = body->velocity().y;
    controller.Jump();
    EXPECT_FLOAT_EQ(body->velocity().y, falling);
    backend.ReleaseKey(Key::SPACE);

    for (int i = 0; i < 80; ++i) Step();
    EXPECT_TRUE(controller.isGrounded()) << "landed";
    EXPECT_NEAR(player->transform().position().y, 1.0f, 0.05f);
}

TEST_F(ControllerTest, SprintsOnStaminaThenCoolsDownAndRefills) {
    FirstPersonController& controller = Build();
    // Before the first frame the bar is sized to the screen (1920 by 1080) and hidden while full.
    EXPECT_FLOAT_EQ(controller.sprintBarWidth, 1920.0f * 0.3f);
    EXPECT_FLOAT_EQ(barBackground->rectTransform().sizeDelta.x, 576.0f);
    EXPECT_FLOAT_EQ(bar->rectTransform().sizeDelta.x, 574.0f);
    EXPECT_FLOAT_EQ(barGroup->alpha, 0.0f);
    EXPECT_EQ(crosshair->sprite, "crosshair");
    EXPECT_FLOAT_EQ(controller.sprintRemaining, 5.0f);

    struct Row {
        int frame;  // frames of holding W
        bool sprinting;
        bool cooldown;
        float stamina;
        float speed;
    };
    // 5 s of sprint (250 frames), a 0.5 s cooldown at walking speed while stamina refills,
    // then a sprint as long as the stamina refilled, and the next cooldown.
    const Row rows[] = {
        {10, true, false, 4.80f, 10.5f},  {200, true, false, 1.00f, 10.5f}, {262, false, true, 0.22f, 7.5f},
        {287, true, false, 0.24f, 10.5f}, {310, false, true, 0.22f, 7.5f},
    };
    backend.PressKey(Key::W);
    int frame = 0;
    for (const Row& row : rows) {
        while (frame < row.frame) {
            Step();
            ++frame;
        }
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        EXPECT_EQ(controller.isSprinting, row.sprinting);
        EXPECT_EQ(controller.isSprintCooldown, row.cooldown);
        EXPECT_NEAR(controller.sprintRemaining, row.stamina, 0.05f);
        EXPECT_NEAR(Horizontal(after->fixed), row.speed, 1e-3f);
        EXPECT_NEAR(bar->transform().localScale().x, controller.sprintRemaining / 5.0f, 1e-6f);
        EXPECT_FLOAT_EQ(barGroup->alpha, 1.0f) << "faded in while sprinting";
    }

    // Standing still refills one second per second, up to the full five, then fades the bar out.
    backend.ReleaseKey(Key::W);
    const float start = controller.sprintRemaining;
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_NEAR(controller.sprintRemaining, start + 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(barGroup->alpha, 1.0f) << "not full yet";
    for (int i = 0; i < 250; ++i) Step();
    EXPECT_FLOAT_EQ(controller.sprintRemaining, 5.0f);
    EXPECT_FLOAT_EQ(barGroup->alpha, 0.0f);
    EXPECT_FALSE(controller.isSprinting);
}

TEST_F(ControllerTest, LooksWithTheSavedSensitivityAndZoomsOnAim) {
    SaveStatsRecord::SaveMouseSense(1.5f);
    FirstPersonController& controller = Build();
    EXPECT_FLOAT_EQ(controller.startSensitivity, 2.0f);
    EXPECT_FLOAT_EQ(controller.mouseSensitivity, 3.0f);

    // Mouse (200, 0) reads 15 after the binding's and the action's scales; times 3 turns the
    // body 45 degrees.
    backend.MoveMouse({200.0f, 0.0f});
    Step();
    EXPECT_NEAR(player->transform().localEulerAngles().y, 45.0f, 1e-3f);
    // Far up: the view tilts up (negative pitch) and stops at the limit; the body never tilts.
    backend.MoveMouse({0.0f, 2000.0f});
    Step();
    EXPECT_FLOAT_EQ(controller.pitch, -50.0f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 310.0f, 1e-3f);
    EXPECT_NEAR(player->transform().localEulerAngles().x, 0.0f, 1e-3f);

    SaveStatsRecord::SaveMouseSense(0.5f);
    controller.ChangeSensitivity();
    EXPECT_FLOAT_EQ(controller.mouseSensitivity, 1.0f);

    // Aim toggles the zoom once per press; the view eases toward the zoomed field of view.
    backend.PressMouseButton(engine::MouseButton::RIGHT);
    Step();
    EXPECT_TRUE(controller.isZoomed);
    EXPECT_NEAR(camera->fieldOfView, 60.0f + (30.0f - 60.0f) * 5.0f * STEP, 1e-4f);
    backend.ReleaseMouseButton(engine::MouseButton::RIGHT);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_TRUE(controller.isZoomed);
    EXPECT_NEAR(camera->fieldOfView, 30.0f, 0.1f);
    backend.PressMouseButton(engine::MouseButton::RIGHT);
    Step();
    EXPECT_FALSE(controller.isZoomed);
    EXPECT_GT(camera->fieldOfView, 30.5f);
}

TEST_F(ControllerTest, HeadBobFollowsWalkingAndRunsAtHalfSpeedWhileCrouched) {
    FirstPersonController& controller = Build([](FirstPersonController& c) { c.enableSprint = false; });
    engine::Transform& joint = *controller.joint;
    const Vector3 rest(0.0f, 0.7f, 0.0f);
    EXPECT_EQ(controller.jointOriginalPos, rest);

    backend.PressKey(Key::D);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_NEAR(controller.timer, 5 * STEP * 10.0f, 1e-4f);
    const Vector3 bobbed = rest + std::sin(controller.timer) * Vector3(0.15f, 0.05f, 0.0f);
    EXPECT_NEAR(joint.localPosition().x, bobbed.x, 1e-5f);
    EXPECT_NEAR(joint.localPosition().y, bobbed.y, 1e-5f);

    // One press and release of crouch leaves the player crouched: the bob slows to half.
    backend.PressKey(Key::LEFT_CTRL);
    Step();
    EXPECT_FALSE(controller.isCrouched);
    backend.ReleaseKey(Key::LEFT_CTRL);
    Step();
    EXPECT_TRUE(controller.isCrouched);
    const float before = controller.timer;
    Step();
    EXPECT_NEAR(controller.timer - before, STEP * 10.0f * 0.5f, 1e-5f);

    // Standing still, the mount eases back to rest.
    backend.ReleaseKey(Key::D);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(controller.timer, 0.0f);
    EXPECT_NEAR(joint.localPosition().x, rest.x, 1e-3f);
    EXPECT_NEAR(joint.localPosition().y, rest.y, 1e-3f);
}

}  // namespace
