#include "engine/render/DisplayOptions.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void DisplayOptions::ToggleFullscreen() {
    if (RenderSystem* render = RenderSystem::Find()) render->window().ToggleFullscreen();
}

void DisplayOptions::SetFullscreen(bool value) {
    if (RenderSystem* render = RenderSystem::Find()) render->window().SetFullscreen(value);
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::DisplayOptions, "DisplayOptions", engine::Component) {
    type.Method("ToggleFullscreen", &engine::DisplayOptions::ToggleFullscreen);
    type.Method("SetFullscreen", &engine::DisplayOptions::SetFullscreen);
}
