#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* /*camera*/, Vector2& localPoint) {
    // Solve origin + a * xAxis + b * yAxis = screen point on the x and y axes: this is the
    // orthographic projection onto the rectangle's plane, and unlike inverting the world
    // matrix it survives the zero z scale that flat controls are often given.
    const Matrix4 toWorld = rect.transform().localToWorldMatrix();
    const Vector2 xAxis(toWorld[0]);
    const Vector2 yAxis(toWorld[1]);
    const Vector2 origin(toWorld[3]);
    const float det = xAxis.x * yAxis.y - yAxis.x * xAxis.y;
    // Relative to the axes' own lengths, so a rectangle turned edge-on is caught whatever its scale.
    const float span = glm::length(Vector3(toWorld[0])) * glm::length(Vector3(toWorld[1]));
    if (!(std::abs(det) > 1e-5f * span)) return false;
    const Vector2 offset = screenPoint - origin;
    localPoint = {(offset.x * yAxis.y - yAxis.x * offset.y) / det,
                  (xAxis.x * offset.y - offset.x * xAxis.y) / det};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    return rect.ContainsScreenPoint(screenPoint, camera);
}

}  // namespace engine
