/*
 * Holds one device's control values in a flat array whose length comes from its kind's
 * ControlLayout, and gives each kind its path name.
 */
#include "engine/input/InputDevice.h"

#include <utility>

#include "engine/input/ControlLayout.h"

namespace engine {

const char* DeviceKindName(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::KEYBOARD:
            return "Keyboard";
        case DeviceKind::MOUSE:
            return "Mouse";
        case DeviceKind::GAMEPAD:
            return "Gamepad";
        case DeviceKind::TOUCHSCREEN:
            return "Touchscreen";
        case DeviceKind::XR_CONTROLLER:
            return "XRController";
        // COUNT is no device and ends up with the empty name.
        case DeviceKind::COUNT:
            break;
    }
    return "";
}

InputDevice::InputDevice(DeviceKind kind, int id, int sourceId, std::string usage, bool isVirtual)
    : deviceKind(kind),
      deviceId(id),
      source(sourceId),
      deviceUsage(std::move(usage)),
      virtualDevice(isVirtual),
      state(static_cast<std::size_t>(ControlLayout::For(kind).SlotCount()), 0.0f) {}

// An index of -1, as a lookup without a result gives, therefore reads as released.
float InputDevice::Slot(int slot) const {
    return slot >= 0 && slot < SlotCount() ? state[static_cast<std::size_t>(slot)] : 0.0f;
}

// Writes outside the layout are dropped, so the array never grows after construction.
void InputDevice::SetSlot(int slot, float value) {
    if (slot >= 0 && slot < SlotCount()) state[static_cast<std::size_t>(slot)] = value;
}

void InputDevice::Reset() {
    for (float& v : state) v = 0.0f;
}

}  // namespace engine
