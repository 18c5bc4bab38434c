#pragma once
// RenderSystem: draws the scene each frame after LateUpdate. Cameras with a target texture
// first, then the window's cameras in depth order, each announced by the before-render
// notification; then the volumetric lines and particles of each camera's view; then the
// screen-overlay user interface on top. One instance per runtime, made with a window.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

class Camera;

class RenderSystem final : public Subsystem, public RenderContext {
public:
    /// Opens the window and its GL context and prepares the renderer's shaders.
    static Result<std::unique_ptr<RenderSystem>> Create(const WindowSettings& settings);
    /// The running runtime's renderer, or null (headless runs have none). Never makes one:
    /// a renderer needs a window, so only Create() makes it.
    static RenderSystem* Find();

    ~RenderSystem() override;

    /// After the input layer (which pumps the window's events), before the event system lays
    /// canvases out, so a resize reaches the user interface in the same frame.
    int Order() const override { return 5; }
    /// Applies fullscreen requests and follows the window's size.
    void OnInput() override;
    /// RenderFrame, then Present.
    void OnRender() override;
    /// Drops GPU copies of meshes and textures that nothing uses any more.
    void OnAfterRemovals() override;
    /// A scene that brings no SceneRenderSettings starts from the default look.
    void OnSceneUnload() override;

    /// Draws every camera and the user interface into the frame (not yet shown).
    void RenderFrame();
    /// Shows the frame in the window.
    void Present();
    /// Renders one camera into its target now; `notify` raises the before-render notification first.
    void RenderCamera(Camera& camera, bool notify);
    void RenderSingleCamera(Camera& camera) override { RenderCamera(camera, false); }

    /// The last frame drawn, as shown in the window.
    ImageData CaptureFrame() const;
    /// The pixels of a render target (as last rendered; black if never).
    ImageData ReadPixels(const RenderTexture& target);
    /// Writes the frame drawn next as a PNG (at the end of the next OnRender).
    void RequestScreenshot(std::filesystem::path path);
    /// The error of the last screenshot written, if any.
    const Status& screenshotStatus() const;

    Window& window();
    /// Size of the frame in pixels.
    int frameWidth() const;
    int frameHeight() const;

    /// Draw calls of the last frame, for benchmarks.
    int drawCalls() const;
    /// Triangles sent to the GPU in the last frame, for benchmarks.
    long long trianglesDrawn() const;
    /// Draws the round built-in meshes with fewer facets where they cover few pixels (on by
    /// default; the picture differs by under a pixel at the outlines).
    void SetLevelOfDetail(bool enabled);
    bool levelOfDetail() const;
    /// Draws objects that share a mesh and surface settings together, in one draw call (on by
    /// default; off draws each object alone, with the same picture).
    void SetInstancing(bool enabled);
    bool instancing() const;

    struct Impl;

private:
    explicit RenderSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
