/*
 * Keeps one list of enabled lights in the order they were enabled: OnEnable adds, OnDisable
 * removes, and Main picks the first that is still active. The registration at the end exposes the
 * settings to reflection.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
std::vector<Ref<Light>>& Enabled() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
}  // namespace

void Light::OnEnable() {
    Enabled().push_back(Ref<Light>(this));
}

void Light::OnDisable() {
    // Also sweeps out references whose light is gone.
    std::erase_if(Enabled(), [this](const Ref<Light>& l) { return l.Get() == this || !l; });
}

Light* Light::Main() {
    for (const Ref<Light>& l : Enabled())
        if (l && l->IsActiveAndEnabled()) return l.Get();
    return nullptr;
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::Light, "Light", engine::Component) {
    type.Field("color", &engine::Light::color);
    type.Field("intensity", &engine::Light::intensity);
    type.Field("shadows", &engine::Light::shadows);
    type.Field("shadowStrength", &engine::Light::shadowStrength);
    type.Field("shadowDistance", &engine::Light::shadowDistance);
    type.Field("shadowBias", &engine::Light::shadowBias);
}
