#pragma once
// Camera: a view of the scene, drawn to the window or to a render texture.
//
// Camera space follows the usual graphics convention: x right, y up, looking down -z (the
// object's forward, +Z, is -z in camera space). Screen points are pixels from the lower-left
// corner of the target with z the distance in scene units in front of the camera; viewport
// points are the same in 0 to 1.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture.h"

namespace engine {

/// What a camera clears its target to before drawing.
enum class CameraClearFlags {
    SKYBOX,       ///< The sky gradient of RenderSettings.
    SOLID_COLOR,  ///< backgroundColor.
    DEPTH,        ///< Depth only: draws over what the previous camera left.
    NOTHING,      ///< Neither colour nor depth.
};

class Camera final : public Component {
public:
    /// Vertical field of view, in degrees.
    float fieldOfView = 60.0f;
    /// Distances of the near and far clip planes, in scene units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SKYBOX;
    /// Clear colour with SOLID_COLOR.
    Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0.0f;
    /// Layers drawn, as a bit mask (all by default).
    int cullingMask = -1;
    /// Render into this target instead of the window; null for the window.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The enabled camera tagged "MainCamera", else the first enabled one; null when none.
    static Camera* Main();
    /// Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    /// Size of the target in pixels (the target texture, else the screen).
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the target.
    float aspect() const;

    /// The projection: perspective from the fields, unless one was set.
    Matrix4 projectionMatrix() const;
    /// Replaces the projection (oblique clipping for portal views) until ResetProjectionMatrix.
    void SetProjectionMatrix(const Matrix4& value);
    void ResetProjectionMatrix();
    /// World to camera space (camera looking down -z); follows the transform.
    Matrix4 worldToCameraMatrix() const;
    /// camera space to world space.
    Matrix4 cameraToWorldMatrix() const;

    /// Moves the drawn view by `local`, a pose in the camera's own axes (x right, y up, z
    /// forward), without moving the object: rays and screen points keep following the
    /// transform. A camera shaker that is not above the camera shakes it this way.
    void SetViewOffset(const Matrix4& local);
    /// Draws from the transform again.
    void ResetViewOffset();
    /// Camera space to world space as drawn: cameraToWorldMatrix moved by the view offset.
    Matrix4 viewToWorldMatrix() const;
    /// The projection made oblique: its near plane replaced by `clipPlane` (camera space,
    /// (normal, distance) with points p on it where dot(normal, p) + distance = 0).
    Matrix4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

    /// Ray from the camera through a screen point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    /// Ray from the camera through a viewport point (0.5, 0.5 is the centre).
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    /// A world point in screen pixels; z is its distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    /// The world point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;

    /// Renders this camera into its target now, without raising the before-render notification.
    /// Does nothing without a renderer (headless runs).
    void Render();

    void OnEnable() override;
    void OnDisable() override;

private:
    Matrix4 customProjection{1.0f};
    bool hasCustomProjection = false;
    Matrix4 viewOffset{1.0f};
    bool hasViewOffset = false;
};

}  // namespace engine
