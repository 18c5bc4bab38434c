#pragma once
// A component that acts as a device control: while enabled it provides a virtual
// control at `controlPath`, and the values it sends are read by bindings to that
// path exactly like the state of a real gamepad stick or button.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Base of on-screen sticks and buttons; derived classes decide when to send values.
class OnScreenControl : public Component {
public:
    /// The control path this control stands in for, e.g. "<Gamepad>/leftStick" or
    /// "<Gamepad>/buttonSouth". Read when the control becomes enabled.
    std::string controlPath;

    /// Registers the virtual control. Derived classes that override it call the base first.
    void OnEnable() override;
    /// Removes the virtual control (its value reads as zero again). Overrides call the base.
    void OnDisable() override;

    /// True while the virtual control exists.
    bool HasControl() const { return controlHandle != 0; }

protected:
    /// Sets the value of a button or axis control (0 released, 1 pressed); ignored while disabled.
    void SendValueToControl(float value);
    /// Sets the value of a stick control; ignored while disabled.
    void SendValueToControl(Vector2 value);

private:
    int controlHandle = 0;  // the input system's id of the virtual control; 0 when none
};

}  // namespace engine
