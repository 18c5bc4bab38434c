/*
 * Describes this frame's mouse and fingers as pointer samples, taken from the state InputSystem
 * holds.
 */
#include "engine/input/InputPointerSource.h"

#include "engine/input/InputSystem.h"

namespace engine {

void InputPointerSource::ReadPointers(std::vector<PointerSample>& out) {
    using Button = PointerEventData::InputButton;
    if (!input.mouseAsTouch()) {
        PointerSample mouse;
        mouse.id = PointerEventData::MOUSE_POINTER_ID;
        mouse.position = input.mousePosition();
        // One mouse pointer: the left button wins when several are held or clicked.
        constexpr std::pair<MouseButton, Button> BUTTONS[] = {{MouseButton::LEFT, Button::LEFT},
                                                              {MouseButton::RIGHT, Button::RIGHT},
                                                              {MouseButton::MIDDLE, Button::MIDDLE}};
        // A lifted button fills the sample but the search goes on. If left lifts while right is
        // held, right overwrites it; if nothing else presses, the lift is reported.
        for (const auto& [device, pointer] : BUTTONS) {
            const bool held = input.GetMouseButton(device);
            const bool down = input.GetMouseButtonDown(device);
            const bool up = input.GetMouseButtonUp(device);
            if (!held && !down && !up) continue;
            mouse.pressed = held;
            mouse.wentDown = down;
            mouse.wentUp = up;
            mouse.button = pointer;
            if (held || down) break;  // a button only lifted gives way to one that presses
        }
        out.push_back(mouse);
    }
    for (const Touch& t : input.touches()) {
        PointerSample finger;
        finger.id = t.fingerId;
        finger.position = t.position;
        finger.pressed = t.phase != TouchPhase::ENDED && t.phase != TouchPhase::CANCELED;
        // A tap that begins and ends within one frame keeps this flag, so its one sample carries
        // both the press and the release.
        finger.wentDown = t.beganThisFrame;
        // Lifted touches leave the list at the next BeginFrame, so a release shows for one frame.
        finger.wentUp = !finger.pressed;
        out.push_back(finger);
    }
}

}  // namespace engine
