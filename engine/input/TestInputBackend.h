#pragma once
// A scripted device source: tests and the bot player queue state changes, and the
// input system applies them, in order, at the start of the next frame.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

/// Device events made by code. Install with InputSystem::UseTestBackend().
class TestInputBackend : public InputBackend {
public:
    void Pump(std::vector<InputEvent>& out, const InputSettings& settings) override;

    /// Queues any event as it is.
    void Queue(InputEvent event) { pending.push_back(std::move(event)); }
    /// Events queued and not yet pumped.
    std::size_t PendingCount() const { return pending.size(); }

    void PressKey(Key key) { Queue(KeyEvent{key, true}); }
    void ReleaseKey(Key key) { Queue(KeyEvent{key, false}); }
    /// Puts letter `letter` ('a'..'z') of the layout on physical key `key` (a layout change).
    void SetLayoutLetter(char letter, Key key) { Queue(LayoutEvent{letter, key}); }

    /// Moves the mouse by `delta` pixels (y up) from where it is.
    void MoveMouse(Vector2 delta);
    void SetMousePosition(Vector2 position);
    void PressMouseButton(MouseButton button) { Queue(MouseButtonEvent{button, true, mousePosition}); }
    void ReleaseMouseButton(MouseButton button) { Queue(MouseButtonEvent{button, false, mousePosition}); }
    void ScrollMouse(Vector2 delta) { Queue(MouseScrollEvent{delta}); }

    /// Connects a gamepad or hand controller ("LeftHand", "RightHand"); returns its source number.
    int AddDevice(DeviceKind kind, std::string usage = {});
    void RemoveDevice(int source) { Queue(DeviceRemovedEvent{source}); }
    /// Sets a control of a connected device by its path below the device ("buttonSouth",
    /// "leftStick/left", "dpad/down", "gripPressed"). Unknown names assert and are ignored.
    void SetControl(int source, std::string_view control, float value);
    void SetControl(int source, std::string_view control, Vector2 value);

    /// Fingers, in screen pixels (y up).
    void TouchDown(int fingerId, Vector2 position) { Touch(fingerId, TouchPhase::BEGAN, position); }
    void TouchMove(int fingerId, Vector2 position) { Touch(fingerId, TouchPhase::MOVED, position); }
    void TouchUp(int fingerId);
    void TouchCancel(int fingerId);

    /// As if the window had been closed.
    void RequestQuit() { Queue(QuitEvent{}); }

private:
    void Touch(int fingerId, TouchPhase phase, Vector2 position);
    void Write(int source, std::string_view control, Vector2 value);

    std::vector<InputEvent> pending;
    std::map<int, DeviceKind> deviceKinds;
    std::map<int, Vector2> fingers;
    Vector2 mousePosition{0.0f, 0.0f};
    int nextSource = 1;
};

}  // namespace engine
