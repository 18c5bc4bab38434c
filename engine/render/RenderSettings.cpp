/*
 * Copies a component's stored look into the static settings that the renderer reads, and registers
 * the component and its fog enum for scene data. Reset and the component's OnEnable both go
 * through Apply, so they cover the same fields. The values are shared statics: the last Apply
 * wins, and disabling a component does not undo it.
 */
#include "engine/render/RenderSettings.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void RenderSettings::Reset() {
    // A default-built component supplies the values, so its initialisers must stay equal to those
    // in RenderSettings, or a reset would differ from the start-up look.
    const SceneRenderSettings defaults;
    defaults.Apply();
}

void SceneRenderSettings::Apply() const {
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skyColor = skyColor;
    RenderSettings::horizonColor = horizonColor;
    RenderSettings::groundColor = groundColor;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::fogDensity = fogDensity;
}

}  // namespace engine

HORDA_REFLECT_ENUM(engine::FogMode, "FogMode",
                   {{"LINEAR", engine::FogMode::LINEAR},
                    {"EXPONENTIAL", engine::FogMode::EXPONENTIAL},
                    {"EXPONENTIAL_SQUARED", engine::FogMode::EXPONENTIAL_SQUARED}});

HORDA_REFLECT_COMPONENT(engine::SceneRenderSettings, "SceneRenderSettings", engine::Component) {
    type.Field("ambientLight", &engine::SceneRenderSettings::ambientLight);
    type.Field("skyColor", &engine::SceneRenderSettings::skyColor);
    type.Field("horizonColor", &engine::SceneRenderSettings::horizonColor);
    type.Field("groundColor", &engine::SceneRenderSettings::groundColor);
    type.Field("fog", &engine::SceneRenderSettings::fog);
    type.Field("fogColor", &engine::SceneRenderSettings::fogColor);
    type.Field("fogMode", &engine::SceneRenderSettings::fogMode);
    type.Field("fogStartDistance", &engine::SceneRenderSettings::fogStartDistance);
    type.Field("fogEndDistance", &engine::SceneRenderSettings::fogEndDistance);
    type.Field("fogDensity", &engine::SceneRenderSettings::fogDensity);
}
