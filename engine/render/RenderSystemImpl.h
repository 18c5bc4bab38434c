#pragma once
// The renderer's state, shared by its source files. Only engine/render includes this.

#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/DrawBatches.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshPass.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/Window.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class GlowSource;
class Graphic;
class MeshRenderer;

struct RenderSystem::Impl {
    // First, so it goes last: every GL object below is freed while its context still lives.
    std::unique_ptr<Window> window;

    gl::GpuCache cache;
    gl::InstanceBatches batches;
    ShadowPass shadow;
    MeshPass meshes;
    gl::SkyShader sky;
    gl::GlowShader glow;
    gl::InterfaceShader ui;
    gl::VertexArray emptyVao;
    gl::Stream glowStream, uiStream;

    // The frame is drawn off-screen, then copied to the window: screenshots and hidden
    // windows read it back the same way.
    gl::RenderTarget frame;

    // This frame's drawables, from the lists they joined when enabled.
    std::vector<MeshRenderer*> renderers;
    std::vector<GlowSource*> glows;
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    /// Where each object's graphics sit in `graphics`: [first, end).
    std::unordered_map<const GameObject*, std::pair<std::size_t, std::size_t>> graphicRuns;
    std::vector<float> scratch, glowParticles;

    FrameStats stats;
    bool instancing = true;
    bool levelOfDetail = true;

    std::optional<std::filesystem::path> screenshotPath;
    Status screenshotResult;

    Status Init();
    DrawContext Context() { return {cache, batches, stats, levelOfDetail, instancing}; }
    void EnsureFrameBuffer(int width, int height);
    void Gather();
    CameraView ViewOf(const Camera& camera) const;
    void DrawCamera(Camera& camera);
    void DrawSky(const CameraView& view);
    void DrawGlows(const CameraView& view, int cullingMask);
    void DrawInterface();
    /// Binds a camera's target (null: the frame) and sets the viewport.
    void BindTarget(const RenderTexture* target, int& width, int& height);
};

}  // namespace engine
