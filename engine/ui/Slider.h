#pragma once
// Slider: a value between a minimum and a maximum, shown by a fill and a handle and set
// by dragging along it. The value read back is always inside the range.

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"

namespace engine {

class RectTransform;

/// A horizontal slider, minimum on the left.
class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    /// Called with the new value whenever SetValue or a pointer changes it.
    EventList<float> onValueChanged;
    /// False ignores pointers.
    bool interactable = true;
    /// Lower end of the range.
    float minValue = 0.0f;
    /// Upper end of the range (a range set upside down reads as its maximum).
    float maxValue = 1.0f;
    /// True restricts the value to integers (rounded to the nearest, halves to even).
    bool wholeNumbers = false;
    /// Stretched from the left edge to the value; optional.
    Ref<RectTransform> fillRect;
    /// Placed at the value; optional.
    Ref<RectTransform> handleRect;

    /// The value last set, clamped to the range as it is now (and rounded with whole numbers).
    float value() const { return ClampValue(current); }
    /// Sets the value, then raises `onValueChanged` with the value read back if that changed.
    void SetValue(float input);
    /// As SetValue, without raising `onValueChanged`.
    void SetValueWithoutNotify(float input);
    /// The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float input);

    /// Interactable itself and not made inert by a canvas group above.
    bool IsInteractable() const;

    /// Moves the fill and handle to the value.
    void UpdateVisuals();

    void OnEnable() override;
    /// Jumps the value to where the pointer went down.
    void OnPointerDown(const PointerEventData* eventData) override;
    /// Follows the pointer.
    void OnDrag(const PointerEventData* eventData) override;

private:
    float ClampValue(float input) const;
    void Set(float input, bool notify);
    void SetFromPointer(const PointerEventData* eventData);

    float current = 0.0f;
};

}  // namespace engine
