#pragma once
// RenderSettings: the scene-wide look: ambient light, sky and distance fog. A scene carries
// them as a SceneRenderSettings component, which applies its values when enabled.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { LINEAR, EXPONENTIAL, EXPONENTIAL_SQUARED };

/// The current scene's settings, read by the renderer every frame.
struct RenderSettings {
    /// Light that reaches every surface from all around, RGB.
    static inline Vector4 ambientLight{0.36f, 0.38f, 0.42f, 1.0f};
    /// Sky gradient used by cameras that clear to the sky.
    static inline Vector4 skyColor{0.33f, 0.52f, 0.80f, 1.0f};
    static inline Vector4 horizonColor{0.72f, 0.80f, 0.88f, 1.0f};
    static inline Vector4 groundColor{0.30f, 0.28f, 0.26f, 1.0f};
    static inline bool fog = false;
    static inline Vector4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::LINEAR;
    /// Linear fog: where it starts and where it hides everything, in scene units from the camera.
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    /// Exponential fogs: density per scene unit.
    static inline float fogDensity = 0.01f;

    /// Back to the defaults above (a new scene that carries no settings).
    static void Reset();
};

/// Scene data for RenderSettings; its values become the current settings when it is enabled.
class SceneRenderSettings final : public Component {
public:
    Vector4 ambientLight{0.36f, 0.38f, 0.42f, 1.0f};
    Vector4 skyColor{0.33f, 0.52f, 0.80f, 1.0f};
    Vector4 horizonColor{0.72f, 0.80f, 0.88f, 1.0f};
    Vector4 groundColor{0.30f, 0.28f, 0.26f, 1.0f};
    bool fog = false;
    Vector4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::LINEAR;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;

    /// Copies the fields into RenderSettings.
    void Apply() const;
    void OnEnable() override { Apply(); }
};

}  // namespace engine
