#include "game/ui/touch/Platform.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace {

/// Remembers, for the life of the runtime, whether a real finger has touched the screen.
class TouchscreenWatch final : public engine::Subsystem {
public:
    // Right after the input system has applied the frame's device events.
    int Order() const override { return -999; }
    void OnInput() override { Look(); }

    /// Looks at the touches the input system has just applied: a touch that arrived while
    /// the mouse was not standing in for a finger is a real one. Only right after input (and
    /// once when the watch starts), so a mode switch made later in a frame cannot mistake
    /// that frame's mouse finger for a real touch.
    void Look() {
        const engine::InputSystem* input = engine::InputSystem::Instance();
        if (input && !input->mouseAsTouch() && input->touchCount() > 0) seen = true;
    }
    bool Seen() const { return seen; }

private:
    bool seen = false;
};

}  // namespace

PLATFORM PlatformKind() {
    engine::Runtime* runtime = engine::Runtime::Find();
    if (!runtime) return PLATFORM::PC;
    TouchscreenWatch* watch = runtime->GetSubsystem<TouchscreenWatch>();
    if (!watch) {
        watch = &runtime->GetOrAddSubsystem<TouchscreenWatch>();
        watch->Look();  // a finger may already be down on the first screen
    }
    const engine::InputSystem* input = engine::InputSystem::Instance();
    if (input && input->mouseAsTouch()) return PLATFORM::PHONE;
    return watch->Seen() ? PLATFORM::PHONE : PLATFORM::PC;
}
