/*
 * Sends a fullscreen choice to the render system's window when there is one and to a flag in this
 * translation unit otherwise, then reads the state back from the same place to pick the label's
 * text. Setting and toggling both end in Update, so the label follows at once instead of a frame
 * later.
 */
#include "engine/render/DisplayOptions.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
bool headlessFullscreen = false;  // the choice, for runs without a window
}

void DisplayOptions::ToggleFullscreen() {
    // Starts from the actual state, so a switch made elsewhere is not undone or repeated.
    SetFullscreen(!IsFullscreen());
}

void DisplayOptions::SetFullscreen(bool value) {
    if (RenderSystem* render = RenderSystem::Find())
        render->window().SetFullscreen(value);
    else
        headlessFullscreen = value;
    Update();
}

bool DisplayOptions::IsFullscreen() {
    if (RenderSystem* render = RenderSystem::Find()) return render->window().fullscreen();
    return headlessFullscreen;
}

void DisplayOptions::Update() {
    if (Text* label = fullscreenLabel.Get())
        label->text = IsFullscreen() ? fullscreenOnText : fullscreenOffText;
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::DisplayOptions, "DisplayOptions", engine::Component) {
    type.Field("fullscreenLabel", &engine::DisplayOptions::fullscreenLabel);
    type.Field("fullscreenOnText", &engine::DisplayOptions::fullscreenOnText);
    type.Field("fullscreenOffText", &engine::DisplayOptions::fullscreenOffText);
    type.Method("ToggleFullscreen", &engine::DisplayOptions::ToggleFullscreen);
    type.Method("SetFullscreen", &engine::DisplayOptions::SetFullscreen);
}
