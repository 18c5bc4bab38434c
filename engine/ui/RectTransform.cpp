/*
 * Derives an element's rectangle from its parent's size, its anchors, its size delta and its
 * pivot, and places it through the Transform's local position. Nothing derived is stored: rect()
 * climbs the parent rectangles on each call, and the anchored position is the local position minus
 * a reference point taken from the parent's rectangle. Changing a rectangle can shift that point
 * for itself or its children, so the four field setters record anchored positions first and write
 * them back afterwards.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ReflectProperty.h"

namespace engine {

namespace {

// Stops at a child without a RectTransform. Rectangles below such a child find no parent
// rectangle, so their reference point is zero and a change up here cannot move it.
void CollectAnchored(RectTransform& rect, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    out.emplace_back(&rect, rect.anchoredPosition());
    const Transform& tf = rect.transform();
    for (int i = 0; i < tf.childCount(); ++i) {
        Transform* child = tf.GetChild(i);
        if (auto* childRect = child->gameObject().GetComponent<RectTransform>())
            CollectAnchored(*childRect, out);
    }
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

template <class F>
void RectTransform::ChangeKeepingAnchors(F&& change) {
    // The snapshot has to come before change(): anchoredPosition() is computed from the current
    // fields, so the old values could not be read afterwards.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    CollectAnchored(*this, kept);
    change();
    for (auto& [rect, anchored] : kept) {
        if (rect->anchoredPosition() != anchored) rect->SetAnchoredPosition(anchored);
    }
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == anchorMin) return;
    ChangeKeepingAnchors([&] { anchorMin = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == anchorMax) return;
    ChangeKeepingAnchors([&] { anchorMax = value; });
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == pivot) return;
    ChangeKeepingAnchors([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == sizeDelta) return;
    ChangeKeepingAnchors([&] { sizeDelta = value; });
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// A parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 10 give 200 * 0.5 + 10 = 110,
// and a pivot of 0.5 puts the left edge at -55. Without a parent rectangle the anchors add nothing
// and the size is sizeDelta.
Rect RectTransform::rect() const {
    Vector2 parentSize(0.0f);
    if (const RectTransform* parent = parentRect()) parentSize = parent->rect().size();
    const Vector2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    const Vector2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

// The pivot picks the point between the two anchors: in a parent spanning -100 to 100, anchors 0
// and 1 with pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return Vector2(0.0f);
    const Rect parentRectangle = parent->rect();
    return parentRectangle.min() + parentRectangle.size() * (anchorMin + pivot * (anchorMax - anchorMin));
}

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const Vector2 local = LocalPositionFor(value);
    transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}

// Moves the lower-left corner while the upper-right one stays. With pivot 0.5, size delta 100 and
// anchored position 0, offsetMin is -50; setting -30 gives an offset of 20, size delta 80 and
// anchored position 10, so offsetMax is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    const Vector2 anchored = anchoredPosition() + offset * (Vector2(1.0f) - pivot);
    SetSizeDelta(sizeDelta - offset);
    SetAnchoredPosition(anchored);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (Vector2(1.0f) - pivot);
}

// Mirror of SetOffsetMin: the pivot moves by its own share of the offset, which holds offsetMin
// still.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    const Vector2 anchored = anchoredPosition() + offset * pivot;
    SetSizeDelta(sizeDelta + offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Matrix4 toWorld = transform().localToWorldMatrix();
    const Rect r = rect();
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(toWorld * Vector4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::GetWorldRect() const {
    Vector3 corners[4];
    GetWorldCorners(corners);
    // Starting from a real corner keeps the origin out of the box when the element lies away from
    // it.
    Vector2 min(corners[0]);
    Vector2 max(corners[0]);
    for (const Vector3& c : corners) {
        min = glm::min(min, Vector2(c));
        max = glm::max(max, Vector2(c));
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*this, screenPoint, camera, local))
        return false;
    return rect().Contains(local);
}

}  // namespace engine

// Data goes through the Set operations, so every element keeps the anchored position its
// own data gives, whatever order the fields of it and of its parents are read in. A clone
// copies the Transform as it is, so cloning copies the plain values.
HORDA_REFLECT_COMPONENT(engine::RectTransform, "RectTransform", engine::Component) {
    using engine::RectTransform;
    using engine::Vector2;
    using engine::detail::ReflectProperty;
    ReflectProperty<Vector2>(
        type, "anchorMin", [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); },
        [](const RectTransform& from, RectTransform& to) { to.anchorMin = from.anchorMin; });
    ReflectProperty<Vector2>(
        type, "anchorMax", [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); },
        [](const RectTransform& from, RectTransform& to) { to.anchorMax = from.anchorMax; });
    ReflectProperty<Vector2>(
        type, "pivot", [](RectTransform& r, Vector2 v) { r.SetPivot(v); },
        [](const RectTransform& from, RectTransform& to) { to.pivot = from.pivot; });
    ReflectProperty<Vector2>(
        type, "sizeDelta", [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); },
        [](const RectTransform& from, RectTransform& to) { to.sizeDelta = from.sizeDelta; });
    // The copy step is empty because no field holds this value; it is worked out from the
    // Transform's local position.
    ReflectProperty<Vector2>(
        type, "anchoredPosition", [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); },
        [](const RectTransform&, RectTransform&) {});
}
