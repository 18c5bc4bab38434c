#pragma once
// The look-sensitivity slider of the options screens: opens at the saved factor and saves
// every change, which a running first-person controller picks up at once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

class MouseSenseSaver : public engine::Component {
public:
    /// The sensitivity slider; its range is scene data.
    engine::Ref<engine::Slider> slider;

    /// Shows the saved factor each time the screen opens, without notifying.
    void OnEnable() override;

    /// Saves the slider's value as the sensitivity factor and applies it to the controller,
    /// if there is one. Wired to the slider's value-changed notification.
    void SaveSense();
};
