/*
 * Keeps a list of enabled cameras and converts points between world, camera, viewport and screen
 * space. The conversions build on two matrices: projectionMatrix(), made from the fields or set by
 * hand, and cameraToWorldMatrix(), made from the transform. Screen functions divide or multiply by
 * the target's pixel size and leave the rest to the viewport ones. The view offset enters only
 * viewToWorldMatrix(), so picking stays steady while the drawn view moves.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
std::vector<Ref<Camera>>& Enabled() {
    // Built on first use, so it does not depend on the order of static initialisers.
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
    auto& list = Enabled();
    // Entries whose camera is gone are dropped in the same pass.
    std::erase_if(list, [this](const Ref<Camera>& c) { return c.Get() == this || !c; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    for (const Ref<Camera>& c : list)
        if (c->IsActiveAndEnabled()) out.push_back(c.Get());
    return out;
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : Enabled()) {
        Camera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // A tagged camera wins at once, even after untagged ones; `first` is just the fallback.
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->width();
    // At least one pixel, so aspect() and the screen conversions never divide by zero on an empty
    // screen.
    return std::max(1, static_cast<int>(Canvas::screenSize().x));
}

int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->height();
    return std::max(1, static_cast<int>(Canvas::screenSize().y));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4 Camera::projectionMatrix() const {
    // A custom matrix is returned as it is: later changes to the fields or the target size do not
    // affect it.
    if (hasCustomProjection) return customProjection;
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing, which would divide by zero in the projection: near
    // and far both 5 give a far plane of 5.001.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(fov * Math::DEG2RAD, aspect(), nearPlane, farPlane);
}

void Camera::SetProjectionMatrix(const Matrix4& value) {
    customProjection = value;
    hasCustomProjection = true;
}

void Camera::ResetProjectionMatrix() {
    hasCustomProjection = false;
}

Matrix4 Camera::cameraToWorldMatrix() const {
    const Transform& tf = transform();
    // Scale stays out: a scaled camera object must not stretch the view.
    Matrix4 m = glm::translate(Matrix4(1.0f), tf.position()) * glm::mat4_cast(tf.rotation());
    // The flip acts on a point first: camera-space (0, 0, -5) becomes (0, 0, 5) in the object's
    // axes, five units ahead, and is then rotated and moved.
    return m * glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
}

void Camera::SetViewOffset(const Matrix4& local) {
    viewOffset = local;
    hasViewOffset = true;
}

void Camera::ResetViewOffset() {
    viewOffset = Matrix4(1.0f);
    hasViewOffset = false;
}

Matrix4 Camera::viewToWorldMatrix() const {
    if (!hasViewOffset) return cameraToWorldMatrix();
    const Transform& tf = transform();
    const Matrix4 pose = glm::translate(Matrix4(1.0f), tf.position()) * glm::mat4_cast(tf.rotation());
    // The offset sits between pose and flip, so it works in the object's axes: a translation of
    // (0, 0, 1) moves the eye one unit forward.
    return pose * viewOffset * glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
    Matrix4 proj = projectionMatrix();
    auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
    // The corner of the view volume's far side that lies furthest along the plane's normal, taken
    // back to camera space.
    const Vector4 q = glm::inverse(proj) * Vector4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    const float d = glm::dot(clipPlane, q);
    // The plane cannot be scaled to meet that corner, so the ordinary projection is returned.
    if (std::abs(d) < 1e-12f) return proj;
    // Scaled so that dot(c, q) is 2. With the row below, q gets depth 2 - 1 = 1, still on the far
    // plane, and points on clipPlane get depth -w, the near plane.
    const Vector4 c = clipPlane * (2.0f / d);
    // Third row of the projection becomes c minus the fourth row.
    proj[0][2] = c.x - proj[0][3];
    proj[1][2] = c.y - proj[1][3];
    proj[2][2] = c.z - proj[2][3];
    proj[3][2] = c.w - proj[3][3];
    return proj;
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Matrix4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    const float x = viewportPoint.x * 2.0f - 1.0f, y = viewportPoint.y * 2.0f - 1.0f;
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane and not at
    // the camera's position.
    Vector4 nearPoint = inv * Vector4(x, y, -1.0f, 1.0f);
    Vector4 farPoint = inv * Vector4(x, y, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Vector3 dir = Vector3(farPoint) - Vector3(nearPoint);
    const float len = glm::length(dir);
    return Ray{Vector3(nearPoint), len > 0.0f ? dir / len : transform().forward()};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(Vector3(screenPoint.x / static_cast<float>(pixelWidth()),
                                      screenPoint.y / static_cast<float>(pixelHeight()), 0.0f));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector4 cam = worldToCameraMatrix() * Vector4(worldPoint, 1.0f);
    const Vector4 clip = projectionMatrix() * cam;
    // A point level with the camera has no projection; the centre is returned instead of dividing
    // by zero. For points behind the camera w is negative and x and y come out mirrored, so
    // callers should test z first.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, -cam.z};
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -cam.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Vector3 v = WorldToViewportPoint(worldPoint);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Matrix4 invProj = glm::inverse(projectionMatrix());
    Vector4 p = invProj * Vector4(viewportPoint.x * 2.0f - 1.0f, viewportPoint.y * 2.0f - 1.0f, -1.0f, 1.0f);
    p /= p.w;
    // Stretches the near-plane point along its line from the eye until its depth is the one asked
    // for: with the near plane at 0.3 and z = 6 the scale is 20. A z of 0 gives the camera's own
    // position.
    const float scale = std::abs(p.z) > 1e-12f ? viewportPoint.z / -p.z : 0.0f;
    const Vector4 camPoint(Vector3(p) * scale, 1.0f);
    return Vector3(cameraToWorldMatrix() * camPoint);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(Vector3(screenPoint.x / static_cast<float>(pixelWidth()),
                                        screenPoint.y / static_cast<float>(pixelHeight()), screenPoint.z));
}

void Camera::Render() {
    if (RenderSystem* system = RenderSystem::Find()) system->RenderCamera(*this, false);
}

}  // namespace engine

HORDA_REFLECT_ENUM(engine::CameraClearFlags, "CameraClearFlags",
                   {{"SKYBOX", engine::CameraClearFlags::SKYBOX},
                    {"SOLID_COLOR", engine::CameraClearFlags::SOLID_COLOR},
                    {"DEPTH", engine::CameraClearFlags::DEPTH},
                    {"NOTHING", engine::CameraClearFlags::NOTHING}});

// CopyFields and DecodeFields reach only the fields listed here; targetTexture, a custom
// projection and the view offset are not among them.
HORDA_REFLECT_COMPONENT(engine::Camera, "Camera", engine::Component) {
    type.Field("fieldOfView", &engine::Camera::fieldOfView);
    type.Field("nearClipPlane", &engine::Camera::nearClipPlane);
    type.Field("farClipPlane", &engine::Camera::farClipPlane);
    type.Field("clearFlags", &engine::Camera::clearFlags);
    type.Field("backgroundColor", &engine::Camera::backgroundColor);
    type.Field("depth", &engine::Camera::depth);
    type.Field("cullingMask", &engine::Camera::cullingMask);
    type.Method("Render", &engine::Camera::Render);
}
