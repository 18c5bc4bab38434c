/*
 * Turns pointer drags into a knob position and a stick value. OnPointerDown records where the
 * finger landed, OnDrag measures from that point and clamps the offset, and OnPointerUp returns
 * the knob to rest and sends zero. Start captures the rest position, which every knob move is
 * relative to, so it has to run before the first drag.
 */
#include "game/ui/touch/MyOnScreenStick.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void MyOnScreenStick::OnEnable() {
    // The scene configures the stick's own path; the base registers whatever it holds.
    if (!m_ControlPath.empty()) controlPath = m_ControlPath;
    engine::OnScreenControl::OnEnable();
}

void MyOnScreenStick::Start() {
    ResetPos();
}

engine::RectTransform* MyOnScreenStick::Knob() {
    return gameObject().GetComponent<engine::RectTransform>();
}

engine::Vector2 MyOnScreenStick::ToParentLocal(const engine::PointerEventData& eventData) const {
    // With no rectangle above the stick this stays zero, so drags then measure no offset.
    engine::Vector2 local(0.0f);
    engine::Transform* parent = transform().parent();
    const engine::RectTransform* area =
        parent ? parent->gameObject().GetComponentInParent<engine::RectTransform>() : nullptr;
    if (area)
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                         eventData.pressEventCamera, local);
    return local;
}

void MyOnScreenStick::OnPointerDown(const engine::PointerEventData* eventData) {
    if (!eventData) throw std::invalid_argument("eventData");
    m_PointerDownPos = ToParentLocal(*eventData);
}

void MyOnScreenStick::OnDrag(const engine::PointerEventData* eventData) {
    if (!eventData) return;
    engine::RectTransform* knob = Knob();
    const engine::Vector2 rest(m_StartPos);
    // Written as a negation so that a NaN range also lands here; the division by the range below
    // never sees zero.
    if (!(m_MovementRange > 0.0f)) {
        // A stopped stick stays at rest and reports nothing, whatever the finger does.
        if (knob) knob->SetAnchoredPosition(rest);
        SendValueToControl(engine::Vector2(0.0f));
        return;
    }
    engine::Vector2 delta = ToParentLocal(*eventData) - m_PointerDownPos;
    // With range 50 and an offset of (60, 80), length 100, the offset is scaled by 0.5 to (30, 40)
    // and (0.6, 0.8) is sent. Comparing squares leaves the square root for offsets past the rim.
    const float lengthSquared = glm::dot(delta, delta);
    if (lengthSquared > m_MovementRange * m_MovementRange)
        delta *= m_MovementRange / std::sqrt(lengthSquared);
    if (knob) knob->SetAnchoredPosition(rest + delta);
    SendValueToControl(delta / m_MovementRange);
}

void MyOnScreenStick::OnPointerUp(const engine::PointerEventData* /*eventData*/) {
    if (engine::RectTransform* knob = Knob()) knob->SetAnchoredPosition(engine::Vector2(m_StartPos));
    SendValueToControl(engine::Vector2(0.0f));
}

void MyOnScreenStick::CentralizeOnParent() {
    transform().SetLocalPosition({0.0f, 85.0f, 0.0f});
}

void MyOnScreenStick::ResetPos() {
    // Called while the knob is displaced, this makes the displaced spot the new rest.
    if (engine::RectTransform* knob = Knob()) {
        const engine::Vector2 anchored = knob->anchoredPosition();
        m_StartPos = {anchored.x, anchored.y, 0.0f};
    }
}

void MyOnScreenStick::SetControlPathInternal(const std::string& value) {
    m_ControlPath = value;
    controlPath = value;
    // Cycling the base registers the new path, so controlPath must be set before this.
    if (HasControl()) {
        engine::OnScreenControl::OnDisable();
        engine::OnScreenControl::OnEnable();
    }
}

HORDA_REFLECT_COMPONENT(MyOnScreenStick, "MyOnScreenStick", engine::Component) {
    type.Field("m_MovementRange", &MyOnScreenStick::m_MovementRange);
    type.Field("m_ControlPath", &MyOnScreenStick::m_ControlPath);
    type.Method("CentralizeOnParent", &MyOnScreenStick::CentralizeOnParent);
    type.Method("ResetPos", &MyOnScreenStick::ResetPos);
}
