/*
 * Keeps a raw number and derives the rest from it: reading clamps it to the range, and the clamped
 * value as a fraction of the range becomes the horizontal anchors of the fill and handle. Pointer
 * input runs the other way, from screen point to track position to fraction to value, and ends in
 * the same Set as calls from code, which redraws and notifies only when the value read back
 * differs.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ReflectProperty.h"

namespace engine {

float Slider::ClampValue(float input) const {
    // Minimum first, then maximum: a range set upside down settles on the maximum.
    float v = input < minValue ? minValue : input;
    v = v > maxValue ? maxValue : v;
    if (wholeNumbers) v = std::nearbyint(v);
    return v;
}

void Slider::Set(float input, bool notify) {
    // NaN fails each comparison in ClampValue and would come out unclamped, so it is dropped here.
    if (std::isnan(input)) return;
    const float before = value();
    // Kept as given and clamped on reading, so a range given after the value still applies.
    current = input;
    const float after = value();
    // Compares clamped values: at 1 in a range of 0 to 1, setting 5 stores 5 but still reads 1, so
    // nothing is raised. Raising maxValue to 10 later makes it read 5.
    if (after == before) return;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(after);
}

void Slider::SetValue(float input) {
    Set(input, true);
}
void Slider::SetValueWithoutNotify(float input) {
    Set(input, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (minValue == maxValue) return 0.0f;
    const float t = (value() - minValue) / (maxValue - minValue);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

void Slider::SetNormalizedValue(float input) {
    const float t = input < 0.0f ? 0.0f : (input > 1.0f ? 1.0f : input);
    SetValue(minValue + (maxValue - minValue) * t);
}

bool Slider::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

// Writing the range fields directly moves nothing, so enabling redraws from what they hold by
// then.
void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin(Vector2(0.0f, 0.0f));
        fill->SetAnchorMax(Vector2(t, 1.0f));
    }
    // Both horizontal anchors sit at t, so the handle's width is its size delta alone, while the
    // fill spans from 0 to t.
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchorMin(Vector2(t, 0.0f));
        handle->SetAnchorMax(Vector2(t, 1.0f));
    }
}

void Slider::SetFromPointer(const PointerEventData* eventData) {
    if (!eventData || eventData->button != PointerEventData::InputButton::LEFT) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The track is the area the handle or the fill moves in; without them, the slider itself.
    const RectTransform* track = nullptr;
    // Measured against the parent because the handle and fill themselves move or stretch with the
    // value.
    if (RectTransform* handle = handleRect.Get()) track = handle->parentRect();
    if (!track)
        if (RectTransform* fill = fillRect.Get()) track = fill->parentRect();
    if (!track) track = gameObject().GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData->position,
                                                                  eventData->pressEventCamera, local))
        return;
    const Rect r = track->rect();
    if (r.width == 0.0f) return;
    // On a track 200 wide with pivot 0.5, xMin is -100, so a local x of -50 gives 0.25. Points
    // beyond either end are clamped, which pins the value there.
    SetNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(const PointerEventData* eventData) {
    SetFromPointer(eventData);
}
void Slider::OnDrag(const PointerEventData* eventData) {
    SetFromPointer(eventData);
}

}  // namespace engine

// A clone stores the original's clamped value, not its raw number: 5 held in a range of 0 to 1 is
// copied as 1.
HORDA_REFLECT_COMPONENT(engine::Slider, "Slider", engine::Component) {
    using engine::Slider;
    type.Field("onValueChanged", &Slider::onValueChanged);
    type.Field("interactable", &Slider::interactable);
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    // Reading clamps to the range, so data may give the range and the value in any order.
    engine::detail::ReflectProperty<float>(
        type, "value", [](Slider& s, float v) { s.SetValueWithoutNotify(v); },
        [](const Slider& from, Slider& to) { to.SetValueWithoutNotify(from.value()); });
    type.Method("SetValue", &Slider::SetValue);
    type.Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}
