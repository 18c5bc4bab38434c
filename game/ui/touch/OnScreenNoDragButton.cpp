#include "game/ui/touch/OnScreenNoDragButton.h"

#include "engine/reflect/Reflect.h"

void OnScreenNoDragButton::OnEnable() {
    if (!m_ControlPath.empty()) controlPath = m_ControlPath;
    engine::OnScreenControl::OnEnable();
}

void OnScreenNoDragButton::OnPointerDown(const engine::PointerEventData* /*eventData*/) {}

void OnScreenNoDragButton::OnPointerUp(const engine::PointerEventData* /*eventData*/) {
    if (tapFrames == 0) SendValueToControl(0.0f);  // a tap's press lasts its frame
}

void OnScreenNoDragButton::Tap() {
    SendValueToControl(1.0f);
    // Values reach the bindings at the next frame's input step: this frame's Update and the
    // next one pass before the release is sent, so the press is read through one frame.
    tapFrames = 2;
}

void OnScreenNoDragButton::OnDisable() {
    tapFrames = 0;
    engine::OnScreenControl::OnDisable();
}

void OnScreenNoDragButton::Update() {
    if (tapFrames > 0 && --tapFrames == 0) SendValueToControl(0.0f);
}

void OnScreenNoDragButton::SendValue(float /*value*/) {
    // Always a full press: the only caller asks for 1, and a partial press means nothing here.
    SendValueToControl(1.0f);
}

void OnScreenNoDragButton::SetControlPathInternal(const std::string& value) {
    m_ControlPath = value;
    controlPath = value;
    if (HasControl()) {
        engine::OnScreenControl::OnDisable();
        engine::OnScreenControl::OnEnable();
    }
}

HORDA_REFLECT_COMPONENT(OnScreenNoDragButton, "OnScreenNoDragButton", engine::Component) {
    type.Field("m_ControlPath", &OnScreenNoDragButton::m_ControlPath);
    type.Method("SendValue", &OnScreenNoDragButton::SendValue);
}
