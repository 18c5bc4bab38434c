/*
 * Draws the cameras into an off-screen frame or a render texture, adds the interface on top and
 * copies the frame to the window. OnInput keeps the frame at the window's size; OnRender runs
 * RenderFrame, writes a requested screenshot and then calls Present. RenderFrame gathers the
 * drawables, marks visibility, renders the shadow map and then goes through the cameras, where
 * DrawCamera fixes the order of surfaces, sky and glows. The state sits in Impl, and GL calls act
 * on the current context, so the drawing and reading methods make the window's context current
 * first.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Glow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystemImpl.h"
#include "engine/ui/Canvas.h"

namespace engine {

Result<std::unique_ptr<RenderSystem>> RenderSystem::Create(const WindowSettings& settings) {
    auto window = Window::Open(settings);
    if (!window) return Error{window.ErrorText()};
    auto impl = std::make_unique<Impl>();
    impl->window = std::move(window).Value();
    // Init compiles shaders and makes GL objects, so the window and its context must be in place
    // by now. On failure impl is destroyed here, with the window going last because it is the
    // first member.
    if (Status ready = impl->Init(); !ready) return Error{ready.ErrorText()};
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<RenderSystem> made(new RenderSystem(std::move(impl)));
    return made;
}

RenderSystem* RenderSystem::Find() {
    Runtime* runtime = Runtime::Find();
    return runtime ? runtime->GetSubsystem<RenderSystem>() : nullptr;
}

RenderSystem::RenderSystem(std::unique_ptr<Impl> made) : impl(std::move(made)) {
    impl->EnsureFrameBuffer(impl->window->pixelWidth(), impl->window->pixelHeight());
    // Takes the frame's size, which EnsureFrameBuffer has raised to at least 1 x 1.
    Canvas::SetScreenSize(impl->frame.width, impl->frame.height);
}

RenderSystem::~RenderSystem() {
    // The GL objects go with the impl, in the window's context.
    impl->window->MakeCurrent();
}

Window& RenderSystem::window() {
    return *impl->window;
}
int RenderSystem::frameWidth() const {
    return impl->frame.width;
}
int RenderSystem::frameHeight() const {
    return impl->frame.height;
}
int RenderSystem::drawCalls() const {
    return impl->stats.drawCalls;
}
long long RenderSystem::trianglesDrawn() const {
    return impl->stats.triangles;
}
void RenderSystem::SetLevelOfDetail(bool enabled) {
    impl->levelOfDetail = enabled;
}
bool RenderSystem::levelOfDetail() const {
    return impl->levelOfDetail;
}
void RenderSystem::SetInstancing(bool enabled) {
    impl->instancing = enabled;
}
bool RenderSystem::instancing() const {
    return impl->instancing;
}
const Status& RenderSystem::screenshotStatus() const {
    return impl->screenshotResult;
}
void RenderSystem::RequestScreenshot(std::filesystem::path path) {
    // Only stores the path. A second request before the next OnRender replaces the first, and one
    // file is written.
    impl->screenshotPath = std::move(path);
}

void RenderSystem::OnInput() {
    impl->window->HandlePendingRequests();
    // Read after the pending requests, since a fullscreen switch can change the size.
    const int w = impl->window->pixelWidth(), h = impl->window->pixelHeight();
    if (w != impl->frame.width || h != impl->frame.height) {
        impl->EnsureFrameBuffer(w, h);
        Canvas::SetScreenSize(w, h);
    }
}

void RenderSystem::OnRender() {
    RenderFrame();
    if (impl->screenshotPath) {
        impl->screenshotResult = CaptureFrame().SavePng(impl->screenshotPath->string());
        if (!impl->screenshotResult) Log::Error(impl->screenshotResult.ErrorText());
        // Cleared whether or not the write succeeded, so a bad path is tried once and not on every
        // frame. The result stays readable until the next screenshot replaces it.
        impl->screenshotPath.reset();
    }
    Present();
}

void RenderSystem::OnAfterRemovals() {
    // GL deletes objects in the current context, so the window's must be current before the cache
    // lets go of its copies.
    impl->window->MakeCurrent();
    impl->cache.DropUnused();
}

void RenderSystem::OnSceneUnload() {
    RenderSettings::Reset();
}

void RenderSystem::RenderFrame() {
    Impl& r = *impl;
    r.window->MakeCurrent();
    r.stats = {};
    // Must come before the marking below. Renderers compare their mark with this number, so last
    // frame's marks expire without a loop to clear them.
    Renderer::BeginRenderFrame();
    r.Gather();

    std::vector<Camera*> cameras = Camera::allCameras();
    // Render-texture cameras first, so the window's cameras show this frame's views.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Having a target counts before depth: a render-texture camera of depth 5 still precedes
        // window cameras of depth -1 and 0, which follow in that order. Equal cameras keep the
        // order of allCameras, because the sort is stable.
        const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        return a->depth < b->depth;
    });

    // Visibility first, for every camera, so before-render listeners can ask isVisible.
    for (Camera* camera : cameras) {
        const CameraView view = r.ViewOf(*camera);
        // Built from projection times view, so the planes are in world space like worldBounds. The
        // test knows nothing of occlusion: an object behind a wall but inside the frustum is
        // marked visible. One camera that holds it is enough.
        const auto planes = FrustumPlanes(view.projection * view.view);
        for (MeshRenderer* renderer : r.renderers)
            if (LayerIn(camera->cullingMask, renderer->gameObject()) &&
                BoxInFrustum(planes, renderer->worldBounds()))
                renderer->MarkVisible(Renderer::RenderFrame());
    }

    {
        // The shadow pass runs once, ahead of the camera loop, and DrawCamera hands the same
        // r.shadow to its mesh passes. Without a main camera the pass gets null instead of the
        // default-built view.
        Camera* main = Camera::Main();
        const CameraView mainView = main ? r.ViewOf(*main) : CameraView{};
        DrawContext context = r.Context();
        r.shadow.Render(Light::Main(), main ? &mainView : nullptr, r.renderers, context);
    }

    // The window starts black; cameras that clear only depth draw over it.
    glBindFramebuffer(GL_FRAMEBUFFER, r.frame.fbo.get());
    glViewport(0, 0, r.frame.width, r.frame.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (Camera* camera : cameras) {
        // Taken before the listeners run, so the test below can tell whether the camera outlived
        // them. RenderCamera then gets false, because the notification has already been raised
        // here.
        Ref<Camera> alive(camera);
        RenderPipelineManager::beginCameraRendering.Invoke(*this, *camera);
        // A listener may have switched the camera off or removed it.
        if (alive && alive->IsActiveAndEnabled()) RenderCamera(*camera, false);
    }
    r.DrawInterface();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Present() {
    Impl& r = *impl;
    r.window->MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frame.fbo.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Copies colour only. The sizes normally agree; if the window has changed since OnInput, the
    // picture is stretched to fit until the next OnInput rebuilds the frame.
    glBlitFramebuffer(0, 0, r.frame.width, r.frame.height, 0, 0, r.window->pixelWidth(),
                      r.window->pixelHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.window->Swap();
}

void RenderSystem::RenderCamera(Camera& camera, bool notify) {
    if (notify) RenderPipelineManager::beginCameraRendering.Invoke(*this, camera);
    impl->window->MakeCurrent();
    // Renders requested from inside a camera's render must not lose that camera's target.
    GLint previous = 0;
    // Only the framebuffer binding is saved. The viewport is set again by BindTarget for each
    // camera drawn.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    impl->DrawCamera(camera);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

namespace {
/// The pixels of framebuffer `fbo` (the window's current context), top row first.
ImageData ReadFramebuffer(GLuint fbo, int width, int height) {
    ImageData image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows must follow each other without padding, because the flip below steps by width * 4
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom-up; images keep the top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows pairwise from the outside in. With height 5, rows 0 and 4 and rows 1 and 3 change
    // places and row 2 stays; going on past the middle would swap them back.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return image;
}
}  // namespace

ImageData RenderSystem::CaptureFrame() const {
    impl->window->MakeCurrent();
    return ReadFramebuffer(impl->frame.fbo.get(), impl->frame.width, impl->frame.height);
}

ImageData RenderSystem::ReadPixels(const RenderTexture& target) {
    impl->window->MakeCurrent();
    gl::GpuTarget* gpu = impl->cache.TargetFor(target);
    if (!gpu) {
        ImageData black;
        black.width = target.width();
        black.height = target.height();
        // Keeps the target's size, so callers get the buffer they expect. The zero fill covers
        // alpha too, so this black is also fully transparent.
        black.rgba.assign(static_cast<std::size_t>(black.width) * black.height * 4, 0);
        return black;
    }
    return ReadFramebuffer(gpu->target.fbo.get(), target.width(), target.height());
}

// ---- Impl: set-up ----

namespace {
// Turns a shader's Result into a Status for Init. `out` is assigned only on success, so a failed
// compile leaves it as it was.
template <class Shader>
Status Make(Shader& out) {
    auto made = Shader::Make();
    if (!made) return Error{made.ErrorText()};
    out = std::move(made).Value();
    return {};
}
}  // namespace

Status RenderSystem::Impl::Init() {
    if (Status s = meshes.Init(); !s) return s;
    if (Status s = shadow.Init(); !s) return s;
    if (Status s = Make(sky); !s) return s;
    if (Status s = Make(glow); !s) return s;
    if (Status s = Make(ui); !s) return s;
    // The core profile needs a bound vertex array for every draw, even for the sky triangle, whose
    // shader reads no attributes.
    emptyVao = gl::VertexArray::Generate();
    batches.Init();
    cache.Init();
    // Each pair is an attribute location and its float count, followed by the stride in floats: 3
    // + 2 + 4 = 9 for glows and 2 + 2 + 4 = 8 for the interface. Locations and counts must match
    // the inputs of GLOW_VS and UI_VS.
    glowStream.Create({{0, 3}, {1, 2}, {2, 4}}, 9);
    uiStream.Create({{0, 2}, {1, 2}, {2, 4}}, 8);
    return {};
}

void RenderSystem::Impl::EnsureFrameBuffer(int width, int height) {
    // Clamped before the comparison, so a window of size 0 asks for a 1 x 1 frame and, once that
    // exists, returns early.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (frame.fbo && width == frame.width && height == frame.height) return;
    frame = gl::RenderTarget{};
    frame.width = width;
    frame.height = height;
    frame.color = gl::Texture::Generate();
    glBindTexture(GL_TEXTURE_2D, frame.color.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, while GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    frame.depth = gl::Renderbuffer::Generate();
    glBindRenderbuffer(GL_RENDERBUFFER, frame.depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    frame.fbo = gl::Framebuffer::Generate();
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.color.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              frame.depth.get());
    // New storage has undefined contents; clearing it gives black if the frame is shown or
    // captured before anything is drawn.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Impl::BindTarget(const RenderTexture* target, int& width, int& height) {
    if (target) {
        const gl::RenderTarget& gpu = cache.TargetFor(*target)->target;
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.fbo.get());
        width = gpu.width;
        height = gpu.height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo.get());
        width = frame.width;
        height = frame.height;
    }
    glViewport(0, 0, width, height);
}

// ---- Impl: the frame ----

void RenderSystem::Impl::Gather() {
    const Runtime* runtime = Runtime::Find();
    // Runs once per frame. DrawCamera reads these lists for each camera, including those rendered
    // through RenderSingleCamera.
    SceneList<MeshRenderer>::Instance().Collect(runtime, renderers);
    SceneList<GlowSource>::Instance().Collect(runtime, glows);
}

CameraView RenderSystem::Impl::ViewOf(const Camera& camera) const {
    CameraView v;
    const Matrix4 toWorld = camera.viewToWorldMatrix();
    v.view = glm::inverse(toWorld);
    v.projection = camera.projectionMatrix();
    // The columns of the camera-to-world matrix are its right, up and backward axes and its
    // position. View space looks along -Z, hence the minus on forward. Normalising removes any
    // scale inherited through the transform.
    v.position = Vector3(toWorld[3]);
    v.right = glm::normalize(Vector3(toWorld[0]));
    v.up = glm::normalize(Vector3(toWorld[1]));
    v.forward = -glm::normalize(Vector3(toWorld[2]));
    v.target = camera.targetTexture.get();
    v.width = camera.pixelWidth();
    v.height = camera.pixelHeight();
    return v;
}

void RenderSystem::Impl::DrawCamera(Camera& camera) {
    CameraView view = ViewOf(camera);
    int width = 0, height = 0;
    BindTarget(view.target, width, height);
    // The size from ViewOf is replaced by that of the target actually bound, so it agrees with the
    // viewport.
    view.width = width;
    view.height = height;

    // glClear obeys the depth mask: if an earlier pass had left it off, the old depth values would
    // survive the clear.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::SOLID_COLOR:
            glClearColor(camera.backgroundColor.x, camera.backgroundColor.y, camera.backgroundColor.z,
                         camera.backgroundColor.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SKYBOX:
        case CameraClearFlags::DEPTH:
            // Colour is left alone. For SKYBOX, DrawSky fills what the surfaces leave open; for
            // DEPTH, the picture of earlier cameras stays visible behind this one.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::NOTHING:
            break;
    }
    DrawContext context = Context();
    // This pass lays down the depth that DrawSky tests against. The second pass runs after the
    // sky, so what it blends has the sky behind it.
    meshes.Draw(view, camera.cullingMask, false, renderers, shadow, context);
    if (camera.clearFlags == CameraClearFlags::SKYBOX) DrawSky(view);
    meshes.Draw(view, camera.cullingMask, true, renderers, shadow, context);
    DrawGlows(view, camera.cullingMask);
    glBindVertexArray(0);
}

void RenderSystem::Impl::DrawSky(const CameraView& view) {
    // After the opaque surfaces, at the far plane: only the pixels they left open are shaded.
    glEnable(GL_DEPTH_TEST);
    // SKY_VS places the triangle at depth 1.0, the same value the buffer is cleared to. A strict
    // less-than test would reject it even on empty pixels.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky.program.get());
    // Lets the shader turn screen corners back into world-space points on the near and far planes,
    // from which it gets each pixel's direction.
    const Matrix4 inverse = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky.sky, 1, glm::value_ptr(Vector3(RenderSettings::skyColor)));
    glUniform3fv(sky.horizon, 1, glm::value_ptr(Vector3(RenderSettings::horizonColor)));
    glUniform3fv(sky.ground, 1, glm::value_ptr(Vector3(RenderSettings::groundColor)));
    glBindVertexArray(emptyVao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

}  // namespace engine
