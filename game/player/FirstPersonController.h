#pragma once
// The player's view and motion: turns the body and tilts the camera from the look delta,
// zooms while aiming, drives the rigid body toward a target speed by velocity changes,
// sprints on a stamina budget with a cooldown and an on-screen bar, jumps from the
// ground, checks the ground with a short ray and bobs the camera mount while walking.
// Every input comes from the InputManager; the key-code fields are kept for the scene
// data only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Rigidbody;
}  // namespace engine

class FirstPersonController : public engine::Component {
public:
    /// Engine key codes of the default keys (kept in the data, never read).
    static constexpr int KEY_MOUSE1 = 324;
    static constexpr int KEY_LEFT_SHIFT = 304;
    static constexpr int KEY_SPACE = 32;
    static constexpr int KEY_LEFT_CONTROL = 306;
    /// Length of the ground ray below the body's lower half, in scene units.
    static constexpr float GROUND_RAY_LENGTH = 0.75f;

    /// The sensitivity configured in the scene, captured when created.
    float startSensitivity = 0.0f;

    /// Cache of Singleton.
    static inline engine::Ref<FirstPersonController> Instance;
    /// The cached controller, or the first active one in the scene (then cached); null when none.
    static FirstPersonController* Singleton();

    /// The rigid body on this object; found when created.
    engine::Ref<engine::Rigidbody> rb;

    // Camera.
    engine::Ref<engine::Camera> playerCamera;
    /// Normal field of view, degrees.
    float fov = 60.0f;
    bool invertCamera = false;
    /// Look input is applied only while true (the pause switches it).
    bool cameraCanMove = true;
    /// Look multiplier in use: startSensitivity times the saved sensitivity factor.
    float mouseSensitivity = 2.0f;
    /// Pitch limit up and down, degrees.
    float maxLookAngle = 50.0f;
    /// Kept in the data; cursor locking belongs to the input manager and the pause.
    bool lockCursor = true;

    // Crosshair.
    bool crosshair = true;
    /// Picture resource name of the crosshair.
    std::string crosshairImage;
    engine::Vector4 crosshairColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// Last computed body turn and accumulated camera tilt, degrees.
    float yaw = 0.0f;
    float pitch = 0.0f;
    /// The first image on this object or below; found when created.
    engine::Ref<engine::Image> crosshairObject;

    // Zoom.
    bool enableZoom = true;
    /// Zoom while aim is held, or toggle on each aim press.
    bool holdToZoom = false;
    int zoomKey = KEY_MOUSE1;
    float zoomFOV = 30.0f;
    /// Speed factor of the zoom interpolation, per second.
    float zoomStepTime = 5.0f;
    bool isZoomed = false;

    // Movement.
    /// Movement is applied only while true.
    bool playerCanMove = true;
    /// Target speed when not sprinting, units per second.
    float walkSpeed = 5.0f;
    /// Largest velocity change per physics step on each horizontal axis, units per second.
    float maxVelocityChange = 10.0f;
    bool isWalking = false;

    // Sprint.
    bool enableSprint = true;
    bool unlimitedSprint = false;
    int sprintKey = KEY_LEFT_SHIFT;
    float sprintSpeed = 7.0f;
    /// Full stamina, seconds.
    float sprintDuration = 5.0f;
    /// Cooldown length; while a cooldown runs this counts down and is refilled from sprintCooldownReset.
    float sprintCooldown = 0.5f;
    float sprintFOV = 80.0f;
    float sprintFOVStepTime = 10.0f;

    // Stamina bar.
    bool useSprintBar = true;
    /// Fade the bar out while stamina is full and in while sprinting.
    bool hideBarWhenFull = true;
    /// Bar background and fill (images).
    engine::Ref<engine::Image> sprintBarBG;
    engine::Ref<engine::Image> sprintBar;
    /// Bar size as fractions of the screen's width and height.
    float sprintBarWidthPercent = 0.3f;
    float sprintBarHeightPercent = 0.015f;
    /// The first group opacity control on this object or below; found at start.
    engine::Ref<engine::CanvasGroup> sprintBarCG;

    bool isSprinting = false;
    /// Stamina left, seconds.
    float sprintRemaining = 0.0f;
    /// Computed bar size, pixels.
    float sprintBarWidth = 0.0f;
    float sprintBarHeight = 0.0f;
    bool isSprintCooldown = false;
    /// The configured cooldown length, captured when created.
    float sprintCooldownReset = 0.0f;

    // Jump.
    bool enableJump = true;
    int jumpKey = KEY_SPACE;
    /// Upward impulse of a jump.
    float jumpPower = 5.0f;
    /// Result of the last ground check.
    bool isGrounded() const { return grounded; }

    // Crouch: only the state is tracked; scale and speeds stay as they are.
    bool enableCrouch = true;
    bool holdToCrouch = true;
    int crouchKey = KEY_LEFT_CONTROL;
    float crouchHeight = 0.75f;
    /// Head-bob speed factor while crouched.
    float speedReduction = 0.5f;
    bool isCrouched = false;
    /// Local scale when created.
    engine::Vector3 originalScale{1.0f};

    // Head bob.
    bool enableHeadBob = true;
    /// The camera mount that bobs.
    engine::Ref<engine::Transform> joint;
    /// Bob phase speed, radians per second.
    float bobSpeed = 10.0f;
    /// Bob amplitude per local axis.
    engine::Vector3 bobAmount{0.15f, 0.05f, 0.0f};
    /// Rest position of the mount, captured when created.
    engine::Vector3 jointOriginalPos{0.0f};
    /// Bob phase, radians.
    float timer = 0.0f;
    float camRotation = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// mouseSensitivity = startSensitivity times the saved sensitivity factor.
    void ChangeSensitivity();
    /// On the ground: an upward impulse of jumpPower, then not grounded. Otherwise nothing.
    void Jump();
    /// Hook for crouching; changes nothing.
    void Crouch();
    /// Casts the ground ray and stores the answer in isGrounded.
    void CheckGround();
    /// One head-bob step of this frame.
    void HeadBob();

private:
    void Look();
    void Zoom();
    void SprintBookkeeping();
    void SetFieldOfViewToward(float target, float t);
    void FadeBar(float amount);
    float FieldOfView() const;
    void SetFieldOfView(float degrees);
    engine::Transform* CameraTransform() const;

    bool grounded = false;
};
