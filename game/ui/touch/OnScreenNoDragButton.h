#pragma once
// A virtual button that a touch alone does not press: code presses it (after a still
// hold, see UIWaitForAction) and lifting the finger releases it.

#include <string>

#include "engine/input/OnScreenControl.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

class OnScreenNoDragButton : public engine::OnScreenControl,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
public:
    /// Control path of the virtual button this drives.
    std::string m_ControlPath;

    void OnEnable() override;

    /// Touching the button does not press it.
    void OnPointerDown(const engine::PointerEventData* eventData) override;
    /// Releases the button (sends 0).
    void OnPointerUp(const engine::PointerEventData* eventData) override;

    /// Presses the button (sends 1).
    void SendValue(float value);
    /// Presses the button for one whole frame and then releases it, for a tap that lifted
    /// before anything else could press it.
    void Tap();

    void Update() override;
    /// Drops a tap's pending release with the control.
    void OnDisable() override;

    const std::string& controlPathInternal() const { return m_ControlPath; }
    /// Re-registers the virtual control when the button is live.
    void SetControlPathInternal(const std::string& value);

private:
    int tapFrames = 0;  // Updates left until a tap's press is released; 0 when no tap is held
};
