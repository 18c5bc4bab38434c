#pragma once
// Counts how long a finger has stayed on a control; the hold timer's end event says the
// hold time was reached. Base of the controls that only act after a hold.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "game/core/vorlan/Timer.h"

class UIHoldChecker : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    /// How long a finger must stay, in seconds.
    float holdTime = 0.1f;
    /// Raised at pointer down, before `tapped` turns true.
    engine::Event<> onPointerDown;
    /// Raised at pointer up, before `tapped` turns false and the timer is reset.
    engine::Event<> onPointerUp;

    /// Counts the hold; null until the component has started. Owned by this component.
    Vorlan::Timer::Timer* holdTimer() const { return timer.get(); }
    /// A pointer is down on the control.
    bool tapped() const { return isTapped; }

    void Start() override;
    void Update() override;
    /// Forgets the finger: hidden, the control never hears it lift. Overrides call the base.
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEventData* eventData) override;
    void OnPointerUp(const engine::PointerEventData* eventData) override;

protected:
    /// The start step: makes the hold timer from `holdTime`. Controls built on this one
    /// run it when created, so the timer is there when they subscribe to it on enable;
    /// it makes the timer only once, so those subscriptions survive Start.
    void StartHoldChecker();

private:
    std::unique_ptr<Vorlan::Timer::Timer> timer;
    bool isTapped = false;
};
