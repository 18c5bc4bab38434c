#pragma once
// The controls each kind of device has, by name, and how a control's value is read
// from (and, for virtual controls, written to) the device's slots.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputDevice.h"

namespace engine {

class InputSystem;

/// How a control maps onto slots.
enum class ControlKind : unsigned char {
    FLOAT,       ///< One slot: a button (0/1) or an axis.
    VECTOR2,     ///< Two slots, x then y.
    NEGATIVE,    ///< The negative side of one slot, as a positive value (stick "left", "down").
    POSITIVE,    ///< The positive side of one slot (stick "right", "up").
    DPAD,        ///< Four button slots (up, down, left, right) read as a vector.
    DPAD_AXIS,   ///< One axis of a d-pad; `param` 0 is x, 1 is y.
    LAYOUT_KEY,  ///< The keyboard key carrying letter `param` ('a'..'z') in the current layout.
};

/// A value read from a control or produced by a binding.
struct ControlValue {
    Vector2 value{0.0f, 0.0f};
    bool isVector = false;

    /// Length of a vector, absolute value of a float.
    float Magnitude() const;
};

/// One named control of a device kind.
struct ControlEntry {
    std::string name;  ///< Lower-case path below the device, e.g. "leftstick/left".
    ControlKind kind = ControlKind::FLOAT;
    int slot = 0;
    int param = 0;

    bool IsVector() const { return kind == ControlKind::VECTOR2 || kind == ControlKind::DPAD; }
    /// The control's value on `device`; `system` answers layout letters.
    ControlValue Read(const InputDevice& device, const InputSystem& system) const;
    /// Stores `value` as this control's value on `device` (for virtual controls).
    void Write(InputDevice& device, const InputSystem& system, Vector2 value) const;
};

/// The controls of one device kind.
class ControlLayout {
public:
    /// The layout of `kind`; built once, lives for the program.
    static const ControlLayout& For(DeviceKind kind);

    /// The control at `path` below the device ("leftStick/left", "#(A)"), matched
    /// without regard to case; null when the kind has no such control.
    const ControlEntry* Find(std::string_view path) const;
    /// The slot of a control that must exist (for backends); asserts otherwise.
    int SlotOf(std::string_view path) const;
    int SlotCount() const { return slotCount; }

private:
    explicit ControlLayout(DeviceKind kind);
    void AddFloat(std::string_view name);
    void AddVector(std::string_view name);
    void AddDpad(std::string_view name);
    void AddAlias(std::string_view alias, std::string_view of);

    DeviceKind kind;
    std::vector<ControlEntry> entries;
    std::vector<ControlEntry> letters;  // "#(a)".."#(z)" for keyboards
    int slotCount = 0;
};

}  // namespace engine
