#pragma once
// A small overlay canvas for the user-interface tests, with helpers that build elements
// and a probe that writes every pointer event it gets into a shared log.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using engine::Vector2;

/// Logs "name:event:pointer" for each event it receives.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
public:
    explicit PointerProbe(std::vector<std::string>& sink) : log(&sink) {}
    void OnPointerDown(const engine::PointerEventData* e) override { Record("down", e); }
    void OnPointerUp(const engine::PointerEventData* e) override { Record("up", e); }
    void OnPointerClick(const engine::PointerEventData* e) override { Record("click", e); }
    void OnBeginDrag(const engine::PointerEventData* e) override { Record("begin", e); }
    void OnDrag(const engine::PointerEventData* e) override { Record("drag", e); }
    void OnEndDrag(const engine::PointerEventData* e) override { Record("end", e); }
    void OnPointerEnter(const engine::PointerEventData* e) override { Record("enter", e); }
    void OnPointerExit(const engine::PointerEventData* e) override { Record("exit", e); }

    /// When false, enter and exit are not logged (most tests only look at presses).
    bool logHover = false;

private:
    void Record(const char* what, const engine::PointerEventData* e) {
        const std::string kind(what);
        if (!logHover && (kind == "enter" || kind == "exit")) return;
        log->push_back(gameObject().GetName() + ":" + kind + ":" + std::to_string(e->pointerId));
    }
    std::vector<std::string>* log;
};

/// A runtime with one overlay canvas of the given screen size.
struct UiScene {
    explicit UiScene(int width = 800, int height = 600) {
        engine::Canvas::SetScreenSize(width, height);
        canvasObject = &runtime.CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }

    /// An element under `parent` (the canvas when null): anchors and pivot at the centre
    /// unless changed later, with an image so pointers hit it.
    engine::GameObject& Element(const std::string& name, Vector2 anchored, Vector2 size,
                                engine::GameObject* parent = nullptr, bool image = true) {
        engine::GameObject& go = runtime.CreateGameObject(name);
        go.transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(anchored);
        if (image) go.AddComponent<engine::Image>();
        return go;
    }

    PointerProbe& Probe(engine::GameObject& go) { return go.AddComponent<PointerProbe>(log); }

    engine::EventSystem& events() { return *engine::EventSystem::Instance(); }

    /// Sets a pointer and runs one frame.
    void Pointer(int id, Vector2 position, bool pressed) {
        events().InjectPointer(id, position, pressed);
        runtime.Step();
    }

    engine::Runtime runtime;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace uitest
