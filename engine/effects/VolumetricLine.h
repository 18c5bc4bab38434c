#pragma once
// VolumetricLine: a glowing beam between two points of its object's local space. This is
// the data; the renderer draws it.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Glow.h"

namespace engine {

/// The end points are local to the object, so the beam moves and turns with it.
class VolumetricLine : public Component, public GlowSource {
public:
    /// Start of the beam, in local space.
    Vector3 startPos{0.0f, 0.0f, 0.0f};
    /// End of the beam, in local space.
    Vector3 endPos{0.0f, 0.0f, 100.0f};
    /// Width of the beam, in scene units.
    float lineWidth = 1.0f;
    /// RGBA colour, 0 to 1.
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};

    /// Moves both end points (local space).
    void SetStartAndEndPoints(const Vector3& start, const Vector3& end) {
        startPos = start;
        endPos = end;
    }
    /// Moves the start point only (local space).
    void SetStartPoint(const Vector3& start) { startPos = start; }
    /// Moves the end point only (local space).
    void SetEndPoint(const Vector3& end) { endPos = end; }

    /// The end points in world space, as of the object's current pose.
    Vector3 WorldStartPoint() const { return transform().TransformPoint(startPos); }
    /// See WorldStartPoint.
    Vector3 WorldEndPoint() const { return transform().TransformPoint(endPos); }

    void OnEnable() override;
    void OnDisable() override;
    void BuildGlows(GlowBuilder& out) const override;
};

}  // namespace engine
