/*
 * Fits root canvases to the screen and keeps canvases registered with the event system while
 * enabled. The screen size is shared by all canvases, so changing it asks the event system to
 * refresh them. Nested canvases register too, but Refresh leaves their layout alone.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetScreenSize(int width, int height) {
    // Clamped to at least 1, so a zero-sized window cannot give an empty screen.
    screen = {static_cast<float>(width > 0 ? width : 1), static_cast<float>(height > 0 ? height : 1)};
    if (Runtime* runtime = Runtime::Find())
        if (EventSystem* events = runtime->GetSubsystem<EventSystem>()) events->RefreshCanvases();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself; disabled canvases above are
    // ignored.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        for (const auto& component : t->gameObject().Components())
            if (auto* canvas = dynamic_cast<const Canvas*>(component.get()); canvas && canvas->IsEnabled())
                return false;
    return true;
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    RectTransform& rect = RectTransform::Of(gameObject());
    Transform& tf = transform();
    const float scale = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Written only on change, so the transforms below do not look moved every frame.
    const Vector3 scaleVector(scale);
    if (tf.localScale() != scaleVector) tf.SetLocalScale(scaleVector);
    if (tf.rotation() != Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
        tf.SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    rect.SetAnchorMin(Vector2(0.0f));
    rect.SetAnchorMax(Vector2(0.0f));
    rect.SetPivot(Vector2(0.5f));
    // The size is in canvas units but the position in pixels: at 1920 by 1080 with scale 2, the
    // rectangle is 960 by 540 and its centre sits at (960, 540).
    rect.SetSizeDelta(screen / scale);
    const Vector3 centre(screen * 0.5f, 0.0f);
    if (tf.position() != centre) tf.SetPosition(centre);
}

void Canvas::OnEnable() {
    drawn.Join(*this, *this);
    if (Runtime* runtime = Runtime::Find()) runtime->GetOrAddSubsystem<EventSystem>().RegisterCanvas(*this);
    Refresh();
}

void Canvas::OnDisable() {
    drawn.Leave();
    // Looks the event system up without adding one, unlike OnEnable, so disabling never creates
    // it.
    if (Runtime* runtime = Runtime::Find())
        if (EventSystem* events = runtime->GetSubsystem<EventSystem>()) events->UnregisterCanvas(*this);
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::Canvas, "Canvas", engine::Component) {
    type.Field("sortingOrder", &engine::Canvas::sortingOrder);
    type.Field("scaleFactor", &engine::Canvas::scaleFactor);
}
