#pragma once
// A slider that shows a value polled every frame. The slider is the one on the same
// object, taken when the component is created.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

class SlidebarValuePointer : public engine::Component {
public:
    /// The slider on the same object.
    engine::Ref<engine::Slider> slider;

    void Awake() override;
    /// Sets the slider to Value().
    void Update() override;

protected:
    /// The slider value to show this frame.
    virtual float Value() = 0;
};
