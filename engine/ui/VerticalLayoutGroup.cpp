/*
 * Walks the children in Transform order with a cursor that starts below the top padding and drops
 * by each placed child's height plus the spacing.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect area = own->rect();
    float cursor = area.yMax() - paddingTop;  // in this element's space, from its pivot
    const Transform& tf = transform();
    for (int i = 0; i < tf.childCount(); ++i) {
        GameObject& child = tf.GetChild(i)->gameObject();
        // Skipped before the cursor moves, so a hidden child takes up neither height nor spacing.
        if (!child.activeSelf()) continue;
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        const float height = rect->rect().height;
        // With the cursor at 90, a child 40 high with pivot 0.5 gets its pivot at 70; spacing 5
        // then takes the cursor to 45.
        const float pivotY = cursor - height * (1.0f - rect->pivot.y);
        const float anchorY = area.yMin() + rect->anchorMin.y * area.height;
        rect->SetAnchoredPosition({rect->anchoredPosition().x, pivotY - anchorY});
        cursor -= height + spacing;
    }
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::VerticalLayoutGroup, "VerticalLayoutGroup", engine::Component) {
    type.Field("spacing", &engine::VerticalLayoutGroup::spacing);
    type.Field("paddingTop", &engine::VerticalLayoutGroup::paddingTop);
}
