#pragma once
// A phone screen for the touch-control tests: an 800 x 600 overlay canvas, fingers driven
// through the event system, and the virtual controls read back from the input layer.

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace touchtest {

using engine::Vector2;

struct TouchScene {
    explicit TouchScene(float canvasScale = 1.0f) {
        engine::Canvas::SetScreenSize(800, 600);
        canvasObject = &runtime.CreateGameObject("Canvas");
        auto& canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas.scaleFactor = canvasScale;
        canvas.Refresh();
    }

    /// An element with an image (so fingers hit it) under `parent` or the canvas.
    engine::GameObject& Element(const std::string& name, Vector2 anchored, Vector2 size,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject& go = runtime.CreateGameObject(name);
        go.transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(anchored);
        go.AddComponent<engine::Image>();
        return go;
    }

    /// Sets a finger and runs one frame.
    void Finger(int id, Vector2 position, bool down) {
        engine::EventSystem::Instance()->InjectPointer(id, position, down);
        runtime.Step();
    }

    /// Runs frames with the fingers as they are.
    void Hold(int frames) { runtime.Run(frames); }

    /// The virtual control at `path` as bindings read it now. Values sent in one frame
    /// reach the input layer at the start of the next.
    static Vector2 Control(const std::string& path) {
        auto parsed = engine::ControlPath::Parse(path);
        engine::InputSystem* input = engine::InputSystem::Instance();
        if (!parsed || !input) return {NAN, NAN};
        for (const auto& device : input->devices())
            if (device->isVirtual() && parsed.Value().Matches(*device))
                return parsed.Value().control->Read(*device, *input).value;
        return {NAN, NAN};
    }

    static Vector2 ScreenPos(const engine::GameObject& go) { return Vector2(go.transform().position()); }

    engine::Runtime runtime;
    engine::GameObject* canvasObject = nullptr;
};

}  // namespace touchtest
