#pragma once
// RectTransform: the rectangle of a user-interface element, living beside the object's
// Transform. The Transform keeps the element's pose (its local position is the pivot's
// position in the parent's space, its local scale scales the rectangle); the rectangle
// adds anchors in the parent rectangle, a size and a pivot. On a screen-overlay canvas
// the world position of an element is the screen pixel position of its pivot.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;

/// Rectangle of a user-interface element. Its anchored position is read from and written
/// to the Transform's local position, so moving the Transform moves the rectangle too.
class RectTransform final : public Component {
public:
    /// The RectTransform of `object`, added when it has none.
    static RectTransform& Of(GameObject& object);

    // Writing these fields changes this rectangle alone. The Set... operations below (which
    // data goes through) keep this element and every element inside it at their anchored
    // positions, as a resize should.

    /// Lower-left anchor, as a fraction of the parent rectangle (0 to 1 on each axis).
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor, as a fraction of the parent rectangle.
    Vector2 anchorMax{0.5f, 0.5f};
    /// Point the rectangle turns and scales about, as a fraction of its own size.
    Vector2 pivot{0.5f, 0.5f};
    /// Size beyond the anchors' span, in the parent's units; with both anchors equal, the size.
    Vector2 sizeDelta{100.0f, 100.0f};

    /// Set the field of the same name, keeping this element's anchored position and those
    /// of the elements inside it.
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);

    /// Position of the pivot relative to the anchors' reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    /// Moves the pivot (writes the Transform's local x and y; z is kept).
    void SetAnchoredPosition(Vector2 value);

    /// Lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    /// The rectangle in its own local space, relative to the pivot, before local scale.
    Rect rect() const;
    /// The nearest RectTransform on the parent object, or null at the root or under a plain Transform.
    RectTransform* parentRect() const;

    /// The four corners in world space (screen pixels on an overlay canvas):
    /// lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    /// The screen-space bounding box of the world corners.
    Rect GetWorldRect() const;
    /// True when the screen point falls inside the rectangle (rotation and scale honoured).
    /// `camera` is null for overlay canvases, the only kind there is.
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;

    /// Local position the anchored position `value` stands for under the current parent.
    Vector2 LocalPositionFor(Vector2 value) const { return AnchorReference() + value; }

private:
    /// The anchors' reference point in the parent's local space (relative to its pivot).
    Vector2 AnchorReference() const;
    /// Applies `change` to this rectangle while every descendant keeps its anchored position,
    /// as children stay pinned to their anchors when their parent is resized.
    template <class F>
    void ChangeKeepingAnchors(F&& change);
};

}  // namespace engine
