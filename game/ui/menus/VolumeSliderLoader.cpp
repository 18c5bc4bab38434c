/*
 * Copies the stored master or effects volume into the slider each time the component is enabled,
 * with the volume string choosing which. Without a slider it returns before the string is even
 * checked.
 */
#include "game/ui/menus/VolumeSliderLoader.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundManager.h"

void VolumeSliderLoader::OnEnable() {
    engine::Slider* s = slider.Get();
    if (!s) return;
    if (volume == "master") {
        s->SetValueWithoutNotify(SoundManager::GetMasterVolume());
    } else if (volume == "effects") {
        s->SetValueWithoutNotify(SoundManager::GetEffectsVolume());
    } else {
        // The slider keeps the value it had.
        engine::Log::Error("VolumeSliderLoader on \"" + gameObject().GetName() + "\": unknown volume \"" +
                           volume + "\"");
    }
}

HORDA_REFLECT_COMPONENT(VolumeSliderLoader, "VolumeSliderLoader", engine::Component) {
    type.Field("slider", &VolumeSliderLoader::slider);
    type.Field("volume", &VolumeSliderLoader::volume);
}
