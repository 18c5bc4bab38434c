/*
 * Turns each frame's pointer samples into enter, exit, down, up, click and drag calls on
 * components. OnInput merges sourced and injected samples, then ProcessPointer hit-tests each one
 * and compares it with the PointerState kept under its id to find what changed. Press chooses the
 * targets that Drag and Release use later, while UpdateHover keeps the chain of entered objects.
 * Layout and the sorted frameRoots must be ready before the first pointer is processed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

GameObject* ParentOf(const GameObject* object) {
    const Transform* parent = object->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

template <class H>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components())
        if (dynamic_cast<const H*>(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

// Calls every enabled H on `object`. Indexing (not iterators) lets a handler add components.
template <class H, class F>
bool Execute(GameObject* object, F&& call) {
    // Callers pass targets that may be null, such as a press that found no handler.
    if (!object) return false;
    bool handled = false;
    const auto& components = object->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        auto* handler = dynamic_cast<H*>(component);
        // Tested right before the call, so a handler that disables a later component on the object
        // keeps that one from being called.
        if (!handler || !component->IsActiveAndEnabled()) continue;
        call(*handler);
        handled = true;
    }
    return handled;
}

// The nearest object at or above `start` with an enabled H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = ParentOf(o))
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Stops at the first object whose handlers ran and returns it, so its ancestors are not told. The
// parent is looked up only after an object had no handler to run.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    for (GameObject* o = start; o; o = ParentOf(o))
        if (Execute<H>(o, call)) return o;
    return nullptr;
}

// Nearest object that is at or above both, which may be `a` or `b` itself. Null when either is
// null or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = ParentOf(x))
        for (GameObject* y = b; y; y = ParentOf(y))
            if (x == y) return x;
    return nullptr;
}

// Depth-first, in sibling order, so later entries are drawn (and hit) over earlier ones.
void CollectObjectHits(GameObject& object, bool blocked, Vector2 point, std::vector<GameObject*>& hits) {
    // An inactive object takes its whole subtree out of the hit test.
    if (!object.activeSelf()) return;
    const Graphic* graphic = nullptr;
    const RectTransform* rect = nullptr;
    // The hit is decided only after this loop, because a group or disabled canvas may come later
    // in the list than the graphic it affects.
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        if (auto* group = dynamic_cast<const CanvasGroup*>(c); group && group->IsEnabled()) {
            // With `blocked` true from above, a group that ignores its parents and blocks raycasts
            // gives false || false, so its elements can be hit again. Without ignoreParentGroups
            // the result stays true.
            blocked = (group->ignoreParentGroups ? false : blocked) || !group->blocksRaycasts;
        } else if (auto* canvas = dynamic_cast<const Canvas*>(c); canvas && !canvas->IsEnabled()) {
            return;
        } else if (auto* g = dynamic_cast<const Graphic*>(c);
                   g && !graphic && g->IsEnabled() && g->raycastTarget) {
            // Only the first usable graphic counts, so an object enters `hits` at most once.
            graphic = g;
        } else if (auto* r = dynamic_cast<const RectTransform*>(c); r && !rect) {
            rect = r;
        }
    }
    if (!blocked && graphic && rect && rect->ContainsScreenPoint(point)) hits.push_back(&object);
    // Children are tested even when the point misses this object's rectangle. `blocked` is passed
    // by value, so a group affects its own subtree and not its siblings.
    const Transform& tf = object.transform();
    for (int i = 0; i < tf.childCount(); ++i)
        CollectObjectHits(tf.GetChild(i)->gameObject(), blocked, point, hits);
}

}  // namespace

EventSystem* EventSystem::Instance() {
    Runtime* runtime = Runtime::Find();
    return runtime ? &runtime->GetOrAddSubsystem<EventSystem>() : nullptr;
}

void EventSystem::RegisterCanvas(Canvas& canvas) {
    // A canvas listed twice would have its objects hit twice.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void EventSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase(canvases, &canvas);
}

void EventSystem::SortedRootCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // Nested canvases are left out because CollectObjectHits reaches them through their root.
    for (Canvas* c : canvases)
        if (c->IsActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Canvases A, B, C registered in that order with sorting orders 5, 0, 0 come out as B, C, A,
    // so A's hits end up last and win.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void EventSystem::CollectHits(const std::vector<Canvas*>& roots, Vector2 point,
                              std::vector<GameObject*>& hits) {
    hits.clear();
    // Checked again because frameRoots is built once per frame, and a handler run for an earlier
    // pointer may have disabled a canvas since.
    for (Canvas* canvas : roots)
        if (canvas->IsActiveAndEnabled()) CollectObjectHits(canvas->gameObject(), false, point, hits);
}

void EventSystem::RefreshCanvases() {
    // Refresh must not register or unregister a canvas, as that would change the vector during
    // this walk.
    for (Canvas* c : canvases) c->Refresh();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    // Builds its own list, since frameRoots is empty between frames.
    std::vector<Canvas*> roots;
    SortedRootCanvases(roots);
    std::vector<GameObject*> hits;
    CollectHits(roots, screenPoint, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    const std::vector<GameObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::InjectPointer(int id, Vector2 position, bool pressed,
                                PointerEventData::InputButton button) {
    // wentDown and wentUp stay false here, and each id has one entry, so of several calls before a
    // frame only the last state counts.
    const PointerSample sample{id, position, pressed, button};
    for (PointerSample& s : injected) {
        if (s.id == id) {
            s = sample;
            return;
        }
    }
    injected.push_back(sample);
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = states.find(pointerId);
    return it == states.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetPointerData(pointerId);
    return data && data->pointerCurrentRaycast;
}

void EventSystem::OnInput() {
    // Comes first so that the hit tests below use rectangles laid out for the current screen size.
    RefreshCanvases();

    sourced.clear();
    if (pointerSource) pointerSource->ReadPointers(sourced);
    pointers.clear();
    for (const PointerSample& s : sourced) {
        // Each id may appear only once in `pointers`, or one state would be processed twice in a
        // frame. Injected samples beat sourced ones, and the first of two sourced duplicates wins.
        const bool overridden = std::any_of(injected.begin(), injected.end(),
                                            [&](const PointerSample& i) { return i.id == s.id; });
        const bool duplicate = std::any_of(pointers.begin(), pointers.end(),
                                           [&](const PointerSample& p) { return p.id == s.id; });
        if (!overridden && !duplicate) pointers.push_back(s);
    }
    pointers.insert(pointers.end(), injected.begin(), injected.end());
    // A lifted injected pointer is delivered once, this frame, then forgotten.
    std::erase_if(injected, [](const PointerSample& s) { return !s.pressed; });

    SortedRootCanvases(frameRoots);
    // A new id gets a fresh state here. Handlers may call InjectPointer meanwhile, since that
    // changes `injected` and not the list being walked.
    for (const PointerSample& sample : pointers) ProcessPointer(sample, states[sample.id]);

    for (auto it = states.begin(); it != states.end();) {
        const int id = it->first;
        PointerState& state = it->second;
        const auto sample = std::find_if(pointers.begin(), pointers.end(),
                                         [&](const PointerSample& p) { return p.id == id; });
        if (sample == pointers.end()) {
            // Gone without a release: it lifts where it last was.
            if (state.down) Release(state, state.data.pointerCurrentRaycast.Get());
            UpdateHover(state, nullptr);
            it = states.erase(it);
        } else if (!sample->pressed && id != PointerEventData::MOUSE_POINTER_ID) {
            it = states.erase(it);  // a lifted finger has ended
        } else {
            ++it;
        }
    }
    frameRoots.clear();  // canvases may be removed before the next frame
}

void EventSystem::ProcessPointer(const PointerSample& sample, PointerState& state) {
    PointerEventData& d = state.data;
    if (!state.known) {
        state.known = true;
        d.pointerId = sample.id;
        d.position = sample.position;
        // There is no earlier position to measure from; subtracting the default (0, 0) would
        // report a jump.
        d.delta = Vector2(0.0f);
    } else {
        d.delta = sample.position - d.position;
        d.position = sample.position;
    }
    d.button = sample.button;
    CollectHits(frameRoots, d.position, frameHits);
    GameObject* over = frameHits.empty() ? nullptr : frameHits.back();
    d.pointerCurrentRaycast = over;

    // Several transitions may fall in one frame (an instant click); each is delivered in order.
    const bool liftedAndPressedAgain = state.down && sample.pressed && sample.wentUp && sample.wentDown;
    // A held pointer that lifts is released here. One that was up and reports wentDown without
    // `pressed` skips this, is pressed below and released at the end, giving a full click in one
    // frame.
    if (state.down && (!sample.pressed || liftedAndPressedAgain)) {
        state.down = false;
        Release(state, over);
    }
    if (!state.down && (sample.pressed || sample.wentDown)) {
        // Enter events go out before the down, which matters for a finger that had no hover until
        // now.
        UpdateHover(state, over);
        state.down = true;
        Press(state, over);
    }
    if (sample.pressed) {
        UpdateHover(state, over);
        Drag(state);
    } else {
        if (state.down) {
            state.down = false;
            Release(state, over);
        }
        // The mouse keeps hovering; a lifted finger leaves everything it was over.
        UpdateHover(state, sample.id == PointerEventData::MOUSE_POINTER_ID ? over : nullptr);
    }
}

void EventSystem::Press(PointerState& state, GameObject* over) {
    PointerEventData& d = state.data;
    d.eligibleForClick = true;
    // Keeps the Drag call later in this same frame from seeing movement made before the press.
    d.delta = Vector2(0.0f);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pressEventCamera = nullptr;  // overlay canvases are drawn without a camera

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(&d); });
    // An element that only clicks still owns the press, so releasing over it clicks.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    d.pointerPress = pressed;
    // Searched separately from the press, so a button inside a draggable panel is pressed while
    // the panel is the drag target. Only IDragHandler counts: an object with just
    // IBeginDragHandler is never chosen.
    d.pointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::Release(PointerState& state, GameObject* over) {
    PointerEventData& d = state.data;
    GameObject* pressed = d.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(&d); });
    // The lift may be over a child of the pressed object, as long as the nearest click handler
    // from there is that object. If the down was taken by a child without a click handler, the
    // parent gets no click.
    if (pressed && d.eligibleForClick && GetEventHandler<IPointerClickHandler>(over) == pressed)
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(&d); });
    // Cleared after the up and click calls, so those handlers still see the press.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;

    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(&d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::Drag(PointerState& state) {
    PointerEventData& d = state.data;
    GameObject* dragged = d.pointerDrag.Get();
    if (!d.IsPointerMoving() || !dragged) return;
    if (!d.dragging) {
        const Vector2 travel = d.position - d.pressPosition;
        // Compares squared lengths. With the threshold at 10, a travel of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (d.useDragThreshold && glm::dot(travel, travel) < pixelDragThreshold * pixelDragThreshold) return;
        Execute<IBeginDragHandler>(dragged, [&](IBeginDragHandler& h) { h.OnBeginDrag(&d); });
        d.dragging = true;
    }
    // Dragging something else than what was pressed cancels the press: it lifts now, unclicked.
    if (GameObject* pressed = d.pointerPress.Get(); pressed != dragged) {
        // On later frames of such a drag `pressed` is already null, and Execute does nothing.
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(&d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
    }
    // Also reached in the frame the drag begins, so OnBeginDrag is followed at once by a first
    // OnDrag.
    Execute<IDragHandler>(dragged, [&](IDragHandler& h) { h.OnDrag(&d); });
}

void EventSystem::UpdateHover(PointerState& state, GameObject* over) {
    PointerEventData& d = state.data;
    GameObject* current = d.pointerEnter.Get();
    if (!over || !current) {
        // Uses the recorded list instead of walking up from `current`, which may be null here.
        for (const Ref<GameObject>& h : state.hovered)
            Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(&d); });
        state.hovered.clear();
        d.pointerEnter = over;
        if (!over) return;
        current = nullptr;
    } else if (current == over) {
        return;
    }

    // Objects above both the old and the new element stay entered.
    GameObject* common = CommonRoot(current, over);
    // Moving from a button to its sibling exits the button only; their shared parent is `common`
    // and hears nothing.
    for (GameObject* o = current; o && o != common; o = ParentOf(o)) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(&d); });
        std::erase_if(state.hovered, [&](const Ref<GameObject>& h) { return h.Get() == o; });
    }
    d.pointerEnter = over;
    std::size_t at = 0;
    // `at` keeps the list deepest first: entering a label in a button under an already entered
    // panel inserts at 0 and 1, giving label, button, panel. Objects without an enter handler are
    // recorded too.
    for (GameObject* o = over; o && o != common; o = ParentOf(o)) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& e) { e.OnPointerEnter(&d); });
        state.hovered.insert(state.hovered.begin() + static_cast<std::ptrdiff_t>(at++), Ref<GameObject>(o));
    }
}

}  // namespace engine
