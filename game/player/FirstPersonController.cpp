/*
 * Turns the input manager's readings into player motion and view changes. Awake captures the
 * scene's configured values first, because later steps overwrite some of them or measure against
 * them. Update does the frame work: look, zoom, stamina, jump, crouch state, ground check and head
 * bob. FixedUpdate pushes the rigid body and decides isSprinting, which Zoom, SprintBookkeeping
 * and HeadBob read. In return, SprintBookkeeping spends the stamina and runs the cooldown that
 * decide whether FixedUpdate may sprint again.
 */
#include "game/player/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SaveStatsRecord.h"
#include "game/player/InputManager.h"

namespace {

// The clamp on t makes a long frame land on the target instead of passing it: a rate of 5 over a
// 0.3 s frame gives 1.5, which counts as 1.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

FirstPersonController* FirstPersonController::Singleton() {
    // The scene is searched only while the cache is empty, so with no controller in the scene each
    // call searches again.
    if (!Instance) Instance = engine::FindObjectOfType<FirstPersonController>();
    return Instance.Get();
}

void FirstPersonController::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    crosshairObject = GetComponentInChildren<engine::Image>();
    SetFieldOfView(fov);
    originalScale = transform().localScale();
    if (engine::Transform* mount = joint.Get()) jointOriginalPos = mount->localPosition();
    // The scene value is kept apart so that a later ChangeSensitivity starts from it and factors
    // do not pile up: 2.0 with a factor of 0.5 gives 1.0 however often it is applied.
    startSensitivity = mouseSensitivity;
    mouseSensitivity = startSensitivity * SaveStatsRecord::GetMouseSense();
    // SprintBookkeeping counts sprintCooldown down in place, so its configured length must be
    // copied before the first Update.
    if (!unlimitedSprint) {
        sprintRemaining = sprintDuration;
        sprintCooldownReset = sprintCooldown;
    }
}

void FirstPersonController::Start() {
    if (engine::Image* image = crosshairObject.Get()) {
        if (crosshair) {
            image->sprite = crosshairImage;
            image->color = crosshairColor;
        } else {
            image->gameObject().SetActive(false);
        }
    }
    sprintBarCG = GetComponentInChildren<engine::CanvasGroup>();
    engine::Image* background = sprintBarBG.Get();
    engine::Image* bar = sprintBar.Get();
    if (useSprintBar) {
        if (background) background->gameObject().SetActive(true);
        if (bar) bar->gameObject().SetActive(true);
        const engine::Vector2 screen = engine::Canvas::screenSize();
        // On a 1920 by 1080 screen the default fractions give a background of 576 by 16.2. The
        // fill is 2 smaller each way, which leaves a rim of the background visible if both share a
        // centre.
        sprintBarWidth = screen.x * sprintBarWidthPercent;
        sprintBarHeight = screen.y * sprintBarHeightPercent;
        if (background) background->rectTransform().SetSizeDelta({sprintBarWidth, sprintBarHeight});
        if (bar) bar->rectTransform().SetSizeDelta({sprintBarWidth - 2.0f, sprintBarHeight - 2.0f});
        // Stamina starts full, so the bar begins transparent and FixedUpdate fades it in with the
        // first sprint.
        if (hideBarWhenFull) {
            if (engine::CanvasGroup* group = sprintBarCG.Get()) group->alpha = 0.0f;
        }
    } else {
        if (background) background->gameObject().SetActive(false);
        if (bar) bar->gameObject().SetActive(false);
    }
}

// Zoom runs before SprintBookkeeping, so a sprint has the last word on the field of view and on
// isZoomed in a frame.
void FirstPersonController::Update() {
    if (cameraCanMove) Look();
    if (enableZoom) Zoom();
    if (enableSprint) SprintBookkeeping();

    InputManager* input = InputManager::Singleton();
    // CheckGround comes later in this method, so a press is judged by the ray of the previous
    // frame. On the first frame grounded is still false and a press does nothing.
    if (enableJump && input && input->GetJumpDown() && grounded) Jump();
    if (enableCrouch && input && holdToCrouch) {
        // Pressing stands up and releasing crouches: the state is tracked for the head bob only.
        if (input->GetCrouchDown())
            isCrouched = false;
        else if (input->GetCrouchUp())
            isCrouched = true;
    }
    CheckGround();
    if (enableHeadBob) HeadBob();
}

void FirstPersonController::Look() {
    InputManager* input = InputManager::Singleton();
    if (!input) return;
    // The delta of the frame is applied as it comes, not scaled by the frame time.
    const engine::Vector2 delta = input->GetDeltaCam();
    engine::Transform& body = transform();
    // Yaw is read back from the body, so a turn made by other code is kept. Pitch accumulates in
    // its own field instead, which keeps it a signed angle that the symmetric clamp can handle.
    yaw = body.localEulerAngles().y + delta.x * mouseSensitivity;
    pitch += (invertCamera ? delta.y : -delta.y) * mouseSensitivity;
    // With a limit of 50, a pitch of -40 and a change of -20 ends at -50, not -60.
    pitch = std::clamp(pitch, -maxLookAngle, maxLookAngle);
    // The body takes only the yaw and the camera only the pitch. Tilting the body as well would
    // tilt the basis FixedUpdate moves along and the direction of the ground ray.
    body.SetLocalEulerAngles({0.0f, yaw, 0.0f});
    if (engine::Transform* camera = CameraTransform()) camera->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}

// Without an input manager the zoom state stays as it is, but the field of view still eases toward
// its target.
void FirstPersonController::Zoom() {
    InputManager* input = InputManager::Singleton();
    const bool aimDown = input && input->GetAimDown();
    const bool aimUp = input && input->GetAimUp();
    // In toggle mode only the press matters. A press during a sprint is ignored, as it is in hold
    // mode below.
    if (aimDown && !holdToZoom && !isSprinting) isZoomed = !isZoomed;
    if (holdToZoom && !isSprinting) {
        if (aimDown)
            isZoomed = true;
        else if (aimUp)
            isZoomed = false;
    }
    const float t = zoomStepTime * engine::Time::deltaTime();
    // While sprinting unzoomed, neither branch runs, because SprintBookkeeping is then pulling the
    // view toward sprintFOV and a second target would work against it. With a rate of 5 and a 0.02
    // s frame t is 0.1, so zooming from 60 to 30 gives 57, then 54.3.
    if (isZoomed)
        SetFieldOfViewToward(zoomFOV, t);
    else if (!isSprinting)
        SetFieldOfViewToward(fov, t);
}

// Relies on isSprinting as the last FixedUpdate left it, and is the place where stamina is spent,
// refilled and locked by the cooldown.
void FirstPersonController::SprintBookkeeping() {
    const float dt = engine::Time::deltaTime();
    if (isSprinting) {
        isZoomed = false;
        SetFieldOfViewToward(sprintFOV, sprintFOVStepTime * dt);
        if (!unlimitedSprint) {
            sprintRemaining -= dt;
            // Running dry ends the sprint and starts the cooldown together. Without the cooldown,
            // the first sliver of refilled stamina would let FixedUpdate sprint again at once.
            if (sprintRemaining <= 0.0f) {
                isSprinting = false;
                isSprintCooldown = true;
            }
        }
    } else {
        // Refills one second of stamina per second, during the cooldown too. The upper clamp sets
        // exactly sprintDuration, which the equality test in FixedUpdate needs in order to see a
        // full bar.
        sprintRemaining = std::clamp(sprintRemaining + dt, 0.0f, sprintDuration);
    }

    // A cooldown of 0.5 s at 0.02 s per frame lasts about 25 calls. The call after it ends takes
    // the other branch and restores the full length for the next one.
    if (isSprintCooldown) {
        sprintCooldown -= dt;
        if (sprintCooldown <= 0.0f) isSprintCooldown = false;
    } else {
        sprintCooldown = sprintCooldownReset;
    }

    // The fill shrinks by its x scale: 2.5 s left of 5 gives 0.5. A zero duration shows an empty
    // bar instead of dividing by zero.
    if (useSprintBar && !unlimitedSprint) {
        if (engine::Image* bar = sprintBar.Get())
            bar->transform().SetLocalScale(
                {sprintDuration > 0.0f ? sprintRemaining / sprintDuration : 0.0f, 1.0f, 1.0f});
    }
}

void FirstPersonController::FixedUpdate() {
    if (!playerCanMove) return;
    InputManager* input = InputManager::Singleton();
    engine::Rigidbody* body = rb.Get();
    // A missing input manager reads as no input, so the target speed is zero and the body is
    // braked rather than left drifting.
    const float h = input ? input->GetHorizontal() : 0.0f;
    const float v = input ? input->GetVertical() : 0.0f;
    isWalking = h != 0.0f || (v != 0.0f && grounded);

    // The Run action plays no part: a moving player sprints while stamina lasts.
    const bool sprinting =
        enableSprint && (h != 0.0f || v != 0.0f) && sprintRemaining > 0.0f && !isSprintCooldown;

    // In the headset the player moves where the camera looks; otherwise the body's own direction
    // is the basis.
    engine::Transform* camera = input && input->isUsingVR() ? CameraTransform() : nullptr;
    const engine::Transform& basis = camera ? *camera : transform();
    const engine::Vector3 target =
        basis.TransformDirection({h, 0.0f, v}) * (sprinting ? sprintSpeed : walkSpeed);
    const engine::Vector3 velocity = body ? body->velocity() : engine::Vector3(0.0f);
    // The force is the gap between wanted and present velocity, limited separately on x and z.
    // With a limit of 10, turning from -7 to 7 along one axis needs 14, so one step gives 10 and
    // the next the remaining 4. Zeroing y leaves falling and jumping to the physics.
    engine::Vector3 change = target - velocity;
    change.x = std::clamp(change.x, -maxVelocityChange, maxVelocityChange);
    change.z = std::clamp(change.z, -maxVelocityChange, maxVelocityChange);
    change.y = 0.0f;

    const float dt = engine::Time::deltaTime();
    if (sprinting) {
        // At full sprint speed the gap can be zero. The flag is then left alone, so a sprint
        // already under way goes on.
        if (change.x != 0.0f || change.z != 0.0f) {
            isSprinting = true;
            if (hideBarWhenFull && !unlimitedSprint) FadeBar(5.0f * dt);
        }
    } else {
        isSprinting = false;
        // A fade-out takes a third of a second and the fade-in above a fifth. The bar stays
        // visible while stamina is still refilling.
        if (hideBarWhenFull && sprintRemaining == sprintDuration) FadeBar(-3.0f * dt);
    }

    // VelocityChange applies the difference regardless of mass, so the speeds hold for a body of
    // any weight.
    if (body) body->AddForce(change, engine::ForceMode::VelocityChange);
}

void FirstPersonController::FadeBar(float amount) {
    // Group opacity lives in 0..1; a long stand-still must not push it so far below 0 that
    // the next sprint takes seconds to show the bar.
    if (engine::CanvasGroup* group = sprintBarCG.Get())
        group->alpha = std::clamp(group->alpha + amount, 0.0f, 1.0f);
}

// Without a camera the configured fov stands in, so the easing still has a start value;
// SetFieldOfView then drops the result.
float FirstPersonController::FieldOfView() const {
    const engine::Camera* camera = playerCamera.Get();
    return camera ? camera->fieldOfView : fov;
}

void FirstPersonController::SetFieldOfView(float degrees) {
    if (engine::Camera* camera = playerCamera.Get()) camera->fieldOfView = degrees;
}

engine::Transform* FirstPersonController::CameraTransform() const {
    engine::Camera* camera = playerCamera.Get();
    return camera ? &camera->transform() : nullptr;
}

// Starts from the camera's present value, so changing target halfway, say from zoom to sprint,
// causes no jump.
void FirstPersonController::SetFieldOfViewToward(float target, float t) {
    SetFieldOfView(Lerp(FieldOfView(), target, t));
}

// Nothing here polls the saved factor, so this must be called after it changes.
void FirstPersonController::ChangeSensitivity() {
    mouseSensitivity = startSensitivity * SaveStatsRecord::GetMouseSense();
}

// Tests grounded itself because it is also registered as a method and can be reached without the
// check in Update. The impulse is divided by the body's mass, so a heavier body jumps lower.
void FirstPersonController::Jump() {
    if (!grounded) return;
    if (engine::Rigidbody* body = rb.Get())
        body->AddForce({0.0f, jumpPower, 0.0f}, engine::ForceMode::Impulse);
    // Blocks a second impulse until CheckGround finds ground again.
    grounded = false;
}

void FirstPersonController::Crouch() {}

void FirstPersonController::CheckGround() {
    const engine::Transform& body = transform();
    const engine::Vector3 position = body.position();
    // Starts half the local y scale below the position. With a scale of 1 the ray covers 0.5 to
    // 1.25 units below the centre of an upright body.
    const engine::Vector3 origin(position.x, position.y - body.localScale().y * 0.5f, position.z);
    const engine::Vector3 down = body.TransformDirection({0.0f, -1.0f, 0.0f});
    grounded = engine::Physics::Raycast(origin, down, GROUND_RAY_LENGTH);
}

void FirstPersonController::HeadBob() {
    engine::Transform* mount = joint.Get();
    const float dt = engine::Time::deltaTime();
    if (isWalking) {
        // Sprinting wins over crouching. The defaults give 10 + 7 = 17 radians per second in a
        // sprint, 5 crouched and 10 walking.
        const float speed = isSprinting  ? bobSpeed + sprintSpeed
                            : isCrouched ? bobSpeed * speedReduction
                                         : bobSpeed;
        timer += dt * speed;
        // One sine drives all axes, so the mount swings along a straight line through its rest
        // position.
        if (mount) mount->SetLocalPosition(jointOriginalPos + std::sin(timer) * bobAmount);
    } else {
        // Restarting the phase makes the next walk begin at sin(0) = 0, the rest position, while
        // the mount eases back there from wherever it stopped.
        timer = 0.0f;
        if (mount) {
            const engine::Vector3 at = mount->localPosition();
            const float t = dt * bobSpeed;
            mount->SetLocalPosition({Lerp(at.x, jointOriginalPos.x, t), Lerp(at.y, jointOriginalPos.y, t),
                                     Lerp(at.z, jointOriginalPos.z, t)});
        }
    }
}

// Registers the configurable fields and the callable methods under string names. State worked out
// during play, such as pitch, isZoomed and sprintRemaining, is not registered.
HORDA_REFLECT_COMPONENT(FirstPersonController, "FirstPersonController", engine::Component) {
    using C = FirstPersonController;
    type.Field("playerCamera", &C::playerCamera);
    type.Field("fov", &C::fov);
    type.Field("invertCamera", &C::invertCamera);
    type.Field("cameraCanMove", &C::cameraCanMove);
    type.Field("mouseSensitivity", &C::mouseSensitivity);
    type.Field("maxLookAngle", &C::maxLookAngle);
    type.Field("lockCursor", &C::lockCursor);
    type.Field("crosshair", &C::crosshair);
    type.Field("crosshairImage", &C::crosshairImage);
    type.Field("crosshairColor", &C::crosshairColor);
    type.Field("enableZoom", &C::enableZoom);
    type.Field("holdToZoom", &C::holdToZoom);
    type.Field("zoomKey", &C::zoomKey);
    type.Field("zoomFOV", &C::zoomFOV);
    type.Field("zoomStepTime", &C::zoomStepTime);
    type.Field("playerCanMove", &C::playerCanMove);
    type.Field("walkSpeed", &C::walkSpeed);
    type.Field("maxVelocityChange", &C::maxVelocityChange);
    type.Field("enableSprint", &C::enableSprint);
    type.Field("unlimitedSprint", &C::unlimitedSprint);
    type.Field("sprintKey", &C::sprintKey);
    type.Field("sprintSpeed", &C::sprintSpeed);
    type.Field("sprintDuration", &C::sprintDuration);
    type.Field("sprintCooldown", &C::sprintCooldown);
    type.Field("sprintFOV", &C::sprintFOV);
    type.Field("sprintFOVStepTime", &C::sprintFOVStepTime);
    type.Field("useSprintBar", &C::useSprintBar);
    type.Field("hideBarWhenFull", &C::hideBarWhenFull);
    type.Field("sprintBarBG", &C::sprintBarBG);
    type.Field("sprintBar", &C::sprintBar);
    type.Field("sprintBarWidthPercent", &C::sprintBarWidthPercent);
    type.Field("sprintBarHeightPercent", &C::sprintBarHeightPercent);
    type.Field("enableJump", &C::enableJump);
    type.Field("jumpKey", &C::jumpKey);
    type.Field("jumpPower", &C::jumpPower);
    type.Field("enableCrouch", &C::enableCrouch);
    type.Field("holdToCrouch", &C::holdToCrouch);
    type.Field("crouchKey", &C::crouchKey);
    type.Field("crouchHeight", &C::crouchHeight);
    type.Field("speedReduction", &C::speedReduction);
    type.Field("enableHeadBob", &C::enableHeadBob);
    type.Field("joint", &C::joint);
    type.Field("bobSpeed", &C::bobSpeed);
    type.Field("bobAmount", &C::bobAmount);
    type.Method("ChangeSensitivity", &C::ChangeSensitivity);
    type.Method("Jump", &C::Jump);
    type.Method("Crouch", &C::Crouch);
    type.Method("CheckGround", &C::CheckGround);
    type.Method("HeadBob", &C::HeadBob);
}
