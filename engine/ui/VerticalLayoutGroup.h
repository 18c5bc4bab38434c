#pragma once
// VerticalLayoutGroup: stacks the active children of its element from the top down, so a
// child that hides (a button that does not apply) leaves no hole.

#include "engine/core/Component.h"

namespace engine {

/// Places each active child with a RectTransform below the previous one, starting at this
/// element's top edge; children keep their horizontal placement and their size. Children
/// need their two vertical anchors equal (they are placed, not stretched).
class VerticalLayoutGroup final : public Component {
public:
    /// Gap between two children, in the parent's units.
    float spacing = 0.0f;
    /// Space above the first child.
    float paddingTop = 0.0f;

    void OnEnable() override { Arrange(); }
    /// Every frame, so children shown or hidden by anything are closed up at once.
    void Update() override { Arrange(); }
    /// Places the children now.
    void Arrange();
};

}  // namespace engine
