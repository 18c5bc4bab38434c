#pragma once
// What backends report: one state change of one device. The input system applies
// events in order and re-evaluates the actions after each, so a press and a release
// within one frame are both seen.

#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/input/ControlLayout.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

/// A physical key went down or up.
struct KeyEvent {
    Key key = Key::NONE;
    bool down = false;
};

/// In the current keyboard layout, letter `letter` ('a'..'z') is on physical key `key`.
struct LayoutEvent {
    char letter = 'a';
    Key key = Key::NONE;
};

/// The mouse moved: new position and the movement, both in pixels, y up.
struct MouseMotionEvent {
    Vector2 position{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};
};

struct MouseButtonEvent {
    MouseButton button = MouseButton::LEFT;
    bool down = false;
    Vector2 position{0.0f, 0.0f};
};

/// Wheel movement in notches; y positive away from the user.
struct MouseScrollEvent {
    Vector2 delta{0.0f, 0.0f};
};

/// A finger went down (BEGAN), moved (MOVED), lifted (ENDED) or was taken away (CANCELED).
struct TouchEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    Vector2 position{0.0f, 0.0f};
};

/// A gamepad or hand controller appeared; `source` is the backend's number for it.
struct DeviceAddedEvent {
    int source = 0;
    DeviceKind kind = DeviceKind::GAMEPAD;
    std::string usage;
};

struct DeviceRemovedEvent {
    int source = 0;
};

/// New value of one control of a gamepad or hand controller. `control` is an entry of the
/// device kind's ControlLayout (which lives for the program); floats use `value.x`.
struct ControlEvent {
    int source = 0;
    const ControlEntry* control = nullptr;
    Vector2 value{0.0f, 0.0f};
};

/// The user asked to close the application (window closed).
struct QuitEvent {};

using InputEvent = std::variant<KeyEvent, LayoutEvent, MouseMotionEvent, MouseButtonEvent, MouseScrollEvent,
                                TouchEvent, DeviceAddedEvent, DeviceRemovedEvent, ControlEvent, QuitEvent>;

}  // namespace engine
