/*
 * Moves the look sensitivity between the slider and the saved record: enabling reads it in,
 * SaveSense writes it out.
 */
#include "game/ui/touch/MouseSenseSaver.h"

#include "engine/reflect/Reflect.h"
#include "game/core/SaveStatsRecord.h"
#include "game/player/FirstPersonController.h"

void MouseSenseSaver::OnEnable() {
    // Without notifying: opening the screen must not write the setting back.
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(SaveStatsRecord::GetMouseSense());
}

void MouseSenseSaver::SaveSense() {
    engine::Slider* s = slider.Get();
    if (!s) return;
    SaveStatsRecord::SaveMouseSense(s->value());
    // ChangeSensitivity takes no argument, so the save comes first and the new factor is already
    // stored when the controller reacts.
    if (FirstPersonController* controller = FirstPersonController::Singleton())
        controller->ChangeSensitivity();
}

HORDA_REFLECT_COMPONENT(MouseSenseSaver, "MouseSenseSaver", engine::Component) {
    type.Field("slider", &MouseSenseSaver::slider);
    type.Method("SaveSense", &MouseSenseSaver::SaveSense);
}
