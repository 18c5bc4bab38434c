#pragma once
// Real devices through SDL2: keyboard by scancode (and layout letters by keycode),
// mouse (relative mode while the cursor is locked), game controllers with hot-plug,
// and touch fingers. SDL types stay inside the .cpp.

#include <memory>

#include "engine/core/Result.h"
#include "engine/input/InputBackend.h"

namespace engine {

/// The SDL event source. It owns SDL's event queue: other services that need SDL events
/// (window resize, focus) watch them with SDL_AddEventWatch instead of polling.
class SdlInputBackend : public InputBackend {
public:
    /// Opens SDL's event and game-controller parts (a no-op when already open).
    static Result<std::unique_ptr<SdlInputBackend>> Create();
    /// True when SDL's video part is up, i.e. a window can exist and events flow.
    static bool VideoIsUp();

    ~SdlInputBackend() override;

    void Pump(std::vector<InputEvent>& out, const InputSettings& settings) override;
    void ApplyCursor(bool locked, bool visible) override;

private:
    struct Impl;
    explicit SdlInputBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
