#pragma once
// Light: the scene's directional light (the sun). It shines along its object's forward axis.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

/// One directional light lights the scene and casts shadows; with several enabled, the first wins.
class Light final : public Component {
public:
    /// RGB colour, 0 to 1.
    Vector4 color{1.0f, 0.956f, 0.839f, 1.0f};
    float intensity = 1.0f;
    /// Casts shadows through a shadow map.
    bool shadows = true;
    /// How dark shadows are, 0 (none) to 1 (no direct light).
    float shadowStrength = 0.8f;
    /// Shadows are drawn up to this distance from the camera, in scene units.
    float shadowDistance = 60.0f;
    /// Depth offset against shadow acne, in shadow-map depth units.
    float shadowBias = 0.0015f;

    /// Direction the light travels, in world space (unit).
    Vector3 direction() const { return transform().forward(); }

    /// The light that lights the scene: the first enabled one on an active object, or null.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
