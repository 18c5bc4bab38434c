#pragma once
// Window: the game's SDL window and its OpenGL 3.3 core context. SDL's event queue belongs to
// the input layer; the window watches the events it needs (resize, close, F11) alongside it.

#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace engine {

struct WindowSettings {
    std::string title = "Horda";
    /// Client size in screen coordinates (ignored while fullscreen).
    int width = 1280;
    int height = 720;
    /// Desktop-sized borderless fullscreen.
    bool fullscreen = false;
    /// Wait for the display's refresh on each swap.
    bool vsync = true;
    bool resizable = true;
    /// Never shown (tests); drawing goes on as usual.
    bool hidden = false;
};

class Window {
public:
    /// Opens SDL's video part, the window and its GL context (made current).
    static Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the drawable area in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    /// Changes the windowed size (kept for when fullscreen ends).
    void SetSize(int width, int height);
    void SetFullscreen(bool value);
    bool fullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    void SetVsync(bool value);
    bool vsync() const;
    void SetTitle(const std::string& title);

    /// Applies what the watched events asked for (F11); call once per frame.
    void HandlePendingRequests();
    /// True once the player closed the window.
    bool closeRequested() const;

    void MakeCurrent();
    /// Shows the back buffer.
    void Swap();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
