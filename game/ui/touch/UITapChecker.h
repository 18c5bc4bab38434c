#pragma once
// Tells whether a finger is on a control, for code that must know without being the
// control (the camera look skips touches on tapped buttons).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

class UITapChecker : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    /// Raised at pointer down, before `tapped` turns true.
    engine::Event<> onPointerDown;
    /// Raised at pointer up, before `tapped` turns false.
    engine::Event<> onPointerUp;

    /// A pointer is down on the control.
    bool tapped() const { return isTapped; }

    void OnPointerDown(const engine::PointerEventData* eventData) override;
    void OnPointerUp(const engine::PointerEventData* eventData) override;

private:
    bool isTapped = false;
};
