/*
 * Takes the slider once, then pushes the subclass's Value() into it each frame.
 */
#include "game/ui/hud/SlidebarValuePointer.h"

void SlidebarValuePointer::Awake() {
    slider = GetComponent<engine::Slider>();
}

void SlidebarValuePointer::Update() {
    if (engine::Slider* bar = slider.Get()) bar->SetValue(Value());
}
