#pragma once
// A control path: "<Gamepad>/leftStick/left", "<XRController>{LeftHand}/primaryButton",
// "<Keyboard>/#(A)". The device kind in angle brackets, an optional usage in braces,
// then the control below the device.

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/input/ControlLayout.h"
#include "engine/input/InputDevice.h"

namespace engine {

/// A parsed and checked control path.
struct ControlPath {
    DeviceKind kind = DeviceKind::KEYBOARD;
    /// Usage a device must have to match ("LeftHand"); empty matches every device of the kind.
    std::string usage;
    /// The control on the device; points into the kind's ControlLayout, which lives forever.
    const ControlEntry* control = nullptr;

    /// Parses `text`; fails on a malformed path, an unknown device kind or an unknown control.
    static Result<ControlPath> Parse(std::string_view text);
    /// Whether `device` is of this path's kind and carries its usage.
    bool Matches(const InputDevice& device) const;
};

}  // namespace engine
