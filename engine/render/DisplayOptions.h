#pragma once
// Display choices a menu offers (the options screen's "Tela cheia" button).

#include "engine/core/Component.h"

namespace engine {

/// Scene-callable display switches. Without a window (headless runs) they do nothing.
class DisplayOptions final : public Component {
public:
    /// Switches between the window and desktop-sized fullscreen.
    void ToggleFullscreen();
    void SetFullscreen(bool value);
};

}  // namespace engine
