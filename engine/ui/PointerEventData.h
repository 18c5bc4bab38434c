#pragma once
// What a pointer event carries: which pointer, where it is, where it went down and which
// elements it is pressing, dragging and hovering. The event system keeps one per pointer
// for as long as the pointer exists and hands handlers a pointer to it.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

/// State of one pointer (the mouse or one finger) as seen by user-interface handlers.
struct PointerEventData {
    /// Which mouse button pressed; fingers count as LEFT.
    enum class InputButton { LEFT, RIGHT, MIDDLE };

    /// Pointer id of the mouse; fingers use their finger ids, 0 and up.
    static constexpr int MOUSE_POINTER_ID = -1;

    /// The mouse (MOUSE_POINTER_ID) or a finger id.
    int pointerId = 0;
    /// Screen position this frame, in pixels from the lower-left corner.
    Vector2 position{0.0f};
    /// Movement since the previous frame, in pixels.
    Vector2 delta{0.0f};
    /// Screen position where the pointer went down.
    Vector2 pressPosition{0.0f};
    /// Camera that rendered the pressed element; null on overlay canvases.
    const Camera* pressEventCamera = nullptr;
    /// Camera that rendered the hovered element; null on overlay canvases.
    const Camera* enterEventCamera = nullptr;
    /// The button that pressed.
    InputButton button = InputButton::LEFT;

    /// The element under the pointer this frame (the top-most raycast target), or null.
    Ref<GameObject> pointerCurrentRaycast;
    /// The element that received the pointer down (or would take the click), or null.
    Ref<GameObject> pointerPress;
    /// The element receiving drag events for this press, or null.
    Ref<GameObject> pointerDrag;
    /// The element the pointer is over for enter and exit events, or null.
    Ref<GameObject> pointerEnter;

    /// True between begin-drag and end-drag.
    bool dragging = false;
    /// True while releasing over the pressed element would count as a click.
    bool eligibleForClick = false;
    /// Whether dragging waits for the event system's pixel threshold.
    bool useDragThreshold = true;

    /// True when the pointer moved this frame.
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
