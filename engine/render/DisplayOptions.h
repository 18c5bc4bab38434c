#pragma once
// Display choices a menu offers (the options screen's "Tela cheia" button).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {

/// Scene-callable display switches. Without a window (headless runs) they only remember the
/// choice, so a label still follows it.
class DisplayOptions final : public Component {
public:
    /// Shows whether the game is fullscreen, kept current every frame (F11 switches too).
    Ref<Text> fullscreenLabel;
    /// The label's text in each state.
    std::string fullscreenOnText = "Tela cheia: sim";
    std::string fullscreenOffText = "Tela cheia: não";

    /// Switches between the window and desktop-sized fullscreen.
    void ToggleFullscreen();
    void SetFullscreen(bool value);
    /// True while the window is fullscreen (headless: while fullscreen was last asked for).
    static bool IsFullscreen();

    void OnEnable() override { Update(); }
    void Update() override;
};

}  // namespace engine
