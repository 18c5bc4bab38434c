#pragma once
// Canvas: the root of a screen-overlay user interface. It pins its object's rectangle
// to the screen, so every element below has its pivot's screen pixel position as its
// world position; canvas units are pixels divided by the scale factor.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneList.h"

namespace engine {

/// Screen-overlay canvas, on the root object of a user interface.
class Canvas final : public Component {
public:
    /// Draw and hit order between canvases: higher is on top; ties go to the later enabled.
    int sortingOrder = 0;

    /// Pixels per canvas unit; applied by Refresh (on enable and at the start of each frame).
    /// Values at or below 0 count as 1.
    float scaleFactor = 1.0f;

    /// Size of the screen in pixels, shared by every canvas (1920 by 1080 until set).
    static Vector2 screenSize() { return screen; }
    /// Sets the screen size and re-lays the current runtime's canvases at once.
    static void SetScreenSize(int width, int height);

    /// True when no enabled canvas is above this one (nested canvases are plain elements).
    bool isRootCanvas() const;
    /// Applies the screen size and scale factor to a root canvas's rectangle and pose.
    void Refresh();

    /// Joins the event system's canvases and the drawn ones, and lays itself out.
    void OnEnable() override;
    /// Leaves the event system's canvases and the drawn ones.
    void OnDisable() override;

private:
    SceneListEntry<Canvas> drawn;
    static inline Vector2 screen{1920.0f, 1080.0f};
};

}  // namespace engine
