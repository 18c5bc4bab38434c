#pragma once
// EventSystem: routes pointers to user-interface elements at the start of every frame.
//
// Each pointer (the mouse, each finger) is hit-tested against the graphics of the
// enabled canvases: the top-most graphic under it wins (higher canvas sorting order,
// then later in the hierarchy's depth-first order, children over their parents). The
// event goes to the nearest object at or above that graphic with an enabled handler
// for it, and to every such handler on that object. Drag and up events go to the
// elements chosen at the down, wherever the pointer is by then.

#include <map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerSample.h"
#include "engine/ui/PointerSource.h"

namespace engine {

class Canvas;
class GameObject;

/// Pointer router of one runtime; created by the first canvas or by Instance().
class EventSystem final : public Subsystem {
public:
    /// Runs after the input layer has read the devices.
    static constexpr int ORDER = 10;
    int Order() const override { return ORDER; }

    /// The running runtime's event system, made on first ask; null without a runtime.
    static EventSystem* Instance();

    /// Reads the pointers, lays the canvases out and delivers this frame's pointer events.
    void OnInput() override;

    /// Where pointers come from each frame; not owned, and must outlive its use (null: none).
    void SetPointerSource(PointerSource* source) { pointerSource = source; }
    /// The source set last, or null.
    PointerSource* GetPointerSource() const { return pointerSource; }

    /// Sets a pointer's state from the next frame on, overriding the source for that id.
    /// It stays as given (a held finger) until changed; a lifted one is dropped after the
    /// frame that delivers its release.
    void InjectPointer(int id, Vector2 position, bool pressed,
                       PointerEventData::InputButton button = PointerEventData::InputButton::LEFT);
    /// Forgets every injected pointer (held ones lift on the next frame).
    void ClearInjectedPointers() { injected.clear(); }

    /// This frame's pointers, in the order read (source, then injected ones), released ones included.
    const std::vector<PointerSample>& CurrentPointers() const { return pointers; }
    /// The pointer's event data while it exists, or null; valid until the next frame.
    const PointerEventData* GetPointerData(int pointerId) const;
    /// True when the pointer was over a raycast target this frame.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MOUSE_POINTER_ID) const;

    /// Objects of the graphics under a screen point, top-most first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    /// Object of the top-most graphic under a screen point, or null.
    GameObject* Raycast(Vector2 screenPoint) const;

    /// Distance in pixels a pressed pointer must travel before dragging begins.
    float pixelDragThreshold = 10.0f;

    /// Re-applies the screen size to every root canvas.
    void RefreshCanvases();
    /// Canvas bookkeeping, called by Canvas when it is enabled and disabled.
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

private:
    struct PointerState {
        PointerEventData data;
        bool known = false;  // seen in an earlier frame, so its delta means something
        bool down = false;
        std::vector<Ref<GameObject>> hovered;  // objects told of the enter, deepest first
    };

    /// Root canvases, lowest sorting order first (ties keep registration order), into `out`.
    void SortedRootCanvases(std::vector<Canvas*>& out) const;
    /// Objects hit at `point` on `roots`, bottom-most first, into `hits`.
    static void CollectHits(const std::vector<Canvas*>& roots, Vector2 point, std::vector<GameObject*>& hits);
    void ProcessPointer(const PointerSample& sample, PointerState& state);
    void Press(PointerState& state, GameObject* over);
    void Release(PointerState& state, GameObject* over);
    void Drag(PointerState& state);
    void UpdateHover(PointerState& state, GameObject* over);

    PointerSource* pointerSource = nullptr;
    std::vector<PointerSample> injected;
    std::vector<PointerSample> pointers;
    std::vector<PointerSample> sourced;  // scratch for the source's list, kept to reuse its memory
    std::map<int, PointerState> states;
    std::vector<Canvas*> canvases;
    // Scratch lists of the frame's routing, kept so routing does not allocate every frame.
    std::vector<Canvas*> frameRoots;
    std::vector<GameObject*> frameHits;
};

}  // namespace engine
