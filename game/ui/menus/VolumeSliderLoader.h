#pragma once
// A volume slider of the options screens opens at the stored volume: the scene's own value
// is only a placeholder, and the store may have changed since the screen was made (another
// scene's options screen, or the last run).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

class VolumeSliderLoader : public engine::Component {
public:
    /// The slider to set.
    engine::Ref<engine::Slider> slider;
    /// Which volume it shows: "master" or "effects".
    std::string volume = "master";

    /// Sets the slider without notifying, so opening the screen never writes the setting back.
    void OnEnable() override;
};
