/*
 * Plays camera shakes by moving the shaker's own object around a remembered rest pose. Shake()
 * hands a new BounceShake to the one active shaker; LateUpdate then advances the running shakes,
 * sums their offsets, drops the finished ones and writes the pose. ShakeView comes last and gives
 * the same offset to a main camera that the object's motion does not reach. The rest pose must be
 * captured while nothing shakes, or a displaced pose would become the new rest.
 */
#include "engine/effects/CameraShaker.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
Ref<CameraShaker>& Active() {
    static Ref<CameraShaker> active;
    return active;
}
}  // namespace

CameraShaker* CameraShaker::Main() {
    CameraShaker* shaker = Active().Get();
    // Null as well while the held shaker is disabled or its object inactive, so Shake() then
    // starts nothing.
    return shaker && shaker->IsActiveAndEnabled() ? shaker : nullptr;
}

bool CameraShaker::Shake(const CameraShakeParams& params) {
    CameraShaker* shaker = Main();
    if (!shaker) return false;
    shaker->AddShake(BounceShake(params));
    return true;
}

void CameraShaker::OnEnable() {
    CameraShaker* previous = Active().Get();
    Active() = Ref<CameraShaker>(this);
    // Only the active shaker moves a view.
    if (previous && previous != this) previous->ShakeView();
    CaptureRest();
}

void CameraShaker::OnDisable() {
    // Cleared before ShakeView below, so that Main() no longer answers with this shaker and the
    // view offset is taken back.
    if (Active().Get() == this) Active() = nullptr;
    // A shaker switched off mid-shake must not leave the camera knocked aside.
    if (!shakes.empty()) ApplyRest();
    shakes.clear();
    ShakeView();
}

void CameraShaker::ShakeView() {
    Camera* camera = Main() == this ? Camera::Main() : nullptr;
    if (camera) {
        const Transform& eye = camera->transform();
        // A camera on this object or under it already moves with the shake; a view offset on top
        // would apply it twice.
        if (camera->targetTexture || &eye == &transform() || eye.IsChildOf(transform())) camera = nullptr;
    }
    // Must come before viewShaken is overwritten, or the old camera would be forgotten with its
    // last offset still on.
    if (Camera* previous = viewShaken.Get(); previous && previous != camera) previous->ResetViewOffset();
    viewShaken = Ref<Camera>(camera);
    if (camera)
        camera->SetViewOffset(glm::translate(Matrix4(1.0f), applied.position) *
                              glm::mat4_cast(Math::Euler(applied.eulerDegrees)));
}

void CameraShaker::AddShake(BounceShake shake) {
    // Idle until now: wherever the object was put meanwhile is the new rest pose.
    if (shakes.empty()) CaptureRest();
    shakes.push_back(std::move(shake));
}

void CameraShaker::CaptureRest() {
    restPosition = transform().localPosition();
    restRotation = transform().localRotation();
}

void CameraShaker::ApplyRest() {
    applied = {};
    transform().SetLocalPosition(restPosition);
    transform().SetLocalRotation(restRotation);
}

void CameraShaker::LateUpdate() {
    if (shakes.empty()) {
        // At rest: the view is the camera's own, but the main camera may have changed meanwhile.
        ShakeView();
        return;
    }
    const float dt = Time::deltaTime();
    ShakeOffset sum;
    for (BounceShake& shake : shakes) {
        shake.Update(dt);
        sum += shake.Current();
    }
    // Removed after the sum: a finished shake adds zero anyway, and an emptied list selects the
    // exact reset below.
    std::erase_if(shakes, [](const BounceShake& s) { return s.IsFinished(); });
    if (shakes.empty()) {
        ApplyRest();
    } else {
        applied.position = sum.position * strengthMultiplier;
        applied.eulerDegrees = sum.eulerDegrees * strengthMultiplier;
        transform().SetLocalPosition(restPosition + applied.position);
        // Multiplied on the right, so the turn is about the rest pose's own axes.
        transform().SetLocalRotation(restRotation * Math::Euler(applied.eulerDegrees));
    }
    ShakeView();
}

}  // namespace engine

HORDA_REFLECT_STRUCT(engine::CameraShakeParams, "CameraShakeParams") {
    type.Field("positionStrength", &engine::CameraShakeParams::positionStrength);
    type.Field("rotationStrength", &engine::CameraShakeParams::rotationStrength);
    type.Field("positionAxes", &engine::CameraShakeParams::positionAxes);
    type.Field("rotationAxes", &engine::CameraShakeParams::rotationAxes);
    type.Field("frequency", &engine::CameraShakeParams::frequency);
    type.Field("numBounces", &engine::CameraShakeParams::numBounces);
    type.Field("duration", &engine::CameraShakeParams::duration);
    type.Field("damping", &engine::CameraShakeParams::damping);
    type.Field("randomness", &engine::CameraShakeParams::randomness);
}

HORDA_REFLECT_COMPONENT(engine::CameraShaker, "CameraShaker", engine::Component) {
    type.Field("strengthMultiplier", &engine::CameraShaker::strengthMultiplier);
}
