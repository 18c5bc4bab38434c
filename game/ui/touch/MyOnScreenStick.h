#pragma once
// The phone's virtual stick. The knob follows the finger inside a circle around its rest
// position, and the finger's offset from where it went down, divided by the circle's
// radius, reaches the input layer as a stick value at the configured control path.

#include <string>

#include "engine/input/OnScreenControl.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class RectTransform;
}

class MyOnScreenStick : public engine::OnScreenControl,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    /// Radius the knob may travel, in canvas units; 0 makes the stick inert.
    float m_MovementRange = 50.0f;
    /// Control path of the virtual stick this drives.
    std::string m_ControlPath;
    /// Rest position of the knob (its anchored position, z 0).
    engine::Vector3 m_StartPos{0.0f};
    /// Where the pointer went down, in the local space of the parent's rectangle.
    engine::Vector2 m_PointerDownPos{0.0f};

    void OnEnable() override;
    void Start() override;

    /// Throws std::invalid_argument naming "eventData" when given no event.
    void OnPointerDown(const engine::PointerEventData* eventData) override;
    void OnDrag(const engine::PointerEventData* eventData) override;
    void OnPointerUp(const engine::PointerEventData* eventData) override;

    /// Puts the stick back at its place in the middle of its parent control.
    void CentralizeOnParent();
    /// Takes the knob's current anchored position as its rest position.
    void ResetPos();

    float movementRange() const { return m_MovementRange; }
    void SetMovementRange(float value) { m_MovementRange = value; }
    const std::string& controlPathInternal() const { return m_ControlPath; }
    /// Re-registers the virtual control when the stick is live.
    void SetControlPathInternal(const std::string& value);

private:
    engine::RectTransform* Knob();
    /// The pointer's screen position in the space the knob's anchored position lives in.
    engine::Vector2 ToParentLocal(const engine::PointerEventData& eventData) const;
};
