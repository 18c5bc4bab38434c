#pragma once
// A device the input system tracks: its kind, its usage and the current value of
// every control, stored as floats in the slots its kind's ControlLayout defines.

#include <string>
#include <vector>

namespace engine {

/// The kinds of device a control path can name ("<Keyboard>", "<Gamepad>", ...).
enum class DeviceKind { KEYBOARD, MOUSE, GAMEPAD, TOUCHSCREEN, XR_CONTROLLER, COUNT };

enum class MouseButton { LEFT, RIGHT, MIDDLE, COUNT };

/// The name a control path uses for a kind ("Keyboard", "XRController").
const char* DeviceKindName(DeviceKind kind);

/// One device. Owned by the input system; a removed device is gone at once, so do not
/// keep pointers past the current frame (use `id`).
class InputDevice {
public:
    InputDevice(DeviceKind kind, int id, int sourceId, std::string usage, bool isVirtual);

    DeviceKind kind() const { return deviceKind; }
    /// Unique for the life of the input system; never reused.
    int id() const { return deviceId; }
    /// The backend's own number for this device (SDL instance id, test backend id).
    int sourceId() const { return source; }
    /// "LeftHand", "RightHand" or empty.
    const std::string& usage() const { return deviceUsage; }
    /// True for the devices on-screen controls create.
    bool isVirtual() const { return virtualDevice; }

    /// Raw slot value (see ControlLayout); 0 for a slot outside the layout.
    float Slot(int slot) const;
    void SetSlot(int slot, float value);
    int SlotCount() const { return static_cast<int>(state.size()); }
    /// Every slot back to 0.
    void Reset();

private:
    DeviceKind deviceKind;
    int deviceId;
    int source;
    std::string deviceUsage;
    bool virtualDevice;
    std::vector<float> state;
};

}  // namespace engine
