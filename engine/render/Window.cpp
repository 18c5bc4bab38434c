#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool vsync = true;
    bool toggleRequested = false;
    bool closed = false;

    static int Watch(void* self, SDL_Event* e) {
        auto* impl = static_cast<Impl*>(self);
        const Uint32 id = SDL_GetWindowID(impl->window);
        if (e->type == SDL_WINDOWEVENT && e->window.windowID == id &&
            e->window.event == SDL_WINDOWEVENT_CLOSE) {
            impl->closed = true;
            // Closing the window ends the game even when no input layer reads SDL's quit event.
            if (Runtime* runtime = Runtime::Find()) runtime->Quit();
        } else if (e->type == SDL_KEYDOWN && e->key.windowID == id && !e->key.repeat &&
                   e->key.keysym.scancode == SDL_SCANCODE_F11) {
            impl->toggleRequested = true;
        } else if (e->type == SDL_QUIT) {
            impl->closed = true;
            if (Runtime* runtime = Runtime::Find()) runtime->Quit();
        }
        return 1;
    }
};

namespace {

/// SDL falls back to drivers that draw into memory when it finds no display; a game there runs
/// unseen and never ends. They are fine when asked for by name (SDL_VIDEODRIVER).
bool ShowsOnScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") return true;
    // The hint is a comma-separated list of names in any case.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view list = asked != nullptr ? asked : "";
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (item.size() == name.size() && SDL_strncasecmp(item.data(), driver, item.size()) == 0) return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error{std::string("cannot open the video system: ") + SDL_GetError()};
    if (!ShowsOnScreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{"no display to open a window on"};
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!window) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{"cannot open the window: " + error};
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{"cannot create an OpenGL 3.3 context: " + error};
    }
    SDL_GL_MakeCurrent(window, context);
    if (epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{"OpenGL 3.3 is not available"};
    }
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->context = context;
    impl->fullscreen = settings.fullscreen;
    SDL_AddEventWatch(&Impl::Watch, impl.get());
    std::unique_ptr<Window> made(new Window(std::move(impl)));
    made->SetVsync(settings.vsync);
    return made;
}

Window::Window(std::unique_ptr<Impl> made) : impl(std::move(made)) {}

Window::~Window() {
    SDL_DelEventWatch(&Impl::Watch, impl.get());
    SDL_GL_DeleteContext(impl->context);
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return std::max(w, 1);
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return std::max(h, 1);
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(impl->window, std::max(width, 1), std::max(height, 1));
}

void Window::SetFullscreen(bool value) {
    if (SDL_SetWindowFullscreen(impl->window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen could not change: ") + SDL_GetError());
        return;
    }
    impl->fullscreen = value;
}

bool Window::fullscreen() const {
    return impl->fullscreen;
}

void Window::SetVsync(bool value) {
    // Adaptive sync first, where the driver has it; plain vsync otherwise.
    if (value) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    impl->vsync = value;
}

bool Window::vsync() const {
    return impl->vsync;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(impl->window, title.c_str());
}

void Window::HandlePendingRequests() {
    if (impl->toggleRequested) {
        impl->toggleRequested = false;
        ToggleFullscreen();
    }
}

bool Window::closeRequested() const {
    return impl->closed;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(impl->window, impl->context);
}

void Window::Swap() {
    SDL_GL_SwapWindow(impl->window);
}

}  // namespace engine
