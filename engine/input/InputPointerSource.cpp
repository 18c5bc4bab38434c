#include "engine/input/InputPointerSource.h"

#include "engine/input/InputSystem.h"

namespace engine {

void InputPointerSource::ReadPointers(std::vector<PointerSample>& out) {
    using Button = PointerEventData::InputButton;
    if (!input.mouseAsTouch()) {
        PointerSample mouse;
        mouse.id = PointerEventData::MOUSE_POINTER_ID;
        mouse.position = input.mousePosition();
        // One mouse pointer: the left button wins when several are held.
        if (input.GetMouseButton(MouseButton::LEFT)) {
            mouse.pressed = true;
        } else if (input.GetMouseButton(MouseButton::RIGHT)) {
            mouse.pressed = true;
            mouse.button = Button::RIGHT;
        } else if (input.GetMouseButton(MouseButton::MIDDLE)) {
            mouse.pressed = true;
            mouse.button = Button::MIDDLE;
        }
        out.push_back(mouse);
    }
    for (const Touch& t : input.touches()) {
        PointerSample finger;
        finger.id = t.fingerId;
        finger.position = t.position;
        finger.pressed = t.phase != TouchPhase::ENDED && t.phase != TouchPhase::CANCELED;
        out.push_back(finger);
    }
}

}  // namespace engine
