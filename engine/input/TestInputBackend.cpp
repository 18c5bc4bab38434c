/*
 * Turns scripted calls into input events and holds them in one pending list until Pump hands them
 * over in call order. The mouse position, finger positions and device kinds change when a call is
 * made, not when its event is pumped, so several calls within one frame build on each other.
 */
#include "engine/input/TestInputBackend.h"

#include <cassert>
#include <iterator>

#include "engine/input/ControlLayout.h"

namespace engine {

void TestInputBackend::Pump(std::vector<InputEvent>& out, const InputSettings& /*settings*/) {
    // Appends, so events already in `out` stay in front; clearing the moved-from entries keeps
    // them from being delivered twice.
    out.insert(out.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    pending.clear();
}

void TestInputBackend::MoveMouse(Vector2 delta) {
    mousePosition += delta;
    Queue(MouseMotionEvent{mousePosition, delta});
}

void TestInputBackend::SetMousePosition(Vector2 position) {
    // Taken before the stored position changes: going from (10, 5) to (4, 8) queues a delta of
    // (-6, 3).
    const Vector2 delta = position - mousePosition;
    mousePosition = position;
    Queue(MouseMotionEvent{position, delta});
}

int TestInputBackend::AddDevice(DeviceKind kind, std::string usage) {
    const int source = nextSource++;
    deviceKinds[source] = kind;
    Queue(DeviceAddedEvent{source, kind, std::move(usage)});
    return source;
}

void TestInputBackend::SetControl(int source, std::string_view control, float value) {
    // A scalar control travels in x, with y left at 0.
    Write(source, control, {value, 0.0f});
}

void TestInputBackend::SetControl(int source, std::string_view control, Vector2 value) {
    Write(source, control, value);
}

void TestInputBackend::Write(int source, std::string_view control, Vector2 value) {
    const auto device = deviceKinds.find(source);
    assert(device != deviceKinds.end());
    if (device == deviceKinds.end()) return;
    const ControlEntry* entry = ControlLayout::For(device->second).Find(control);
    assert(entry);
    if (entry) Queue(ControlEvent{source, entry, value});
}

void TestInputBackend::Touch(int fingerId, TouchPhase phase, Vector2 position) {
    fingers[fingerId] = position;
    Queue(TouchEvent{fingerId, phase, position});
}

void TestInputBackend::TouchUp(int fingerId) {
    // Lifting gives no position, so the last one is read before the erase; an unknown finger
    // reports (0, 0).
    const Vector2 at = fingers.count(fingerId) ? fingers[fingerId] : Vector2{0.0f, 0.0f};
    fingers.erase(fingerId);
    Queue(TouchEvent{fingerId, TouchPhase::ENDED, at});
}

void TestInputBackend::TouchCancel(int fingerId) {
    const Vector2 at = fingers.count(fingerId) ? fingers[fingerId] : Vector2{0.0f, 0.0f};
    fingers.erase(fingerId);
    Queue(TouchEvent{fingerId, TouchPhase::CANCELED, at});
}

}  // namespace engine
