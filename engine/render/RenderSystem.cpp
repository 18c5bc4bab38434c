#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/effects/CameraShaker.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/VolumetricLine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystemImpl.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

/// Frustum planes (normal inward, w the distance) of a view-projection matrix.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    const Matrix4 t = glm::transpose(m);
    std::array<Vector4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                     t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
    return planes;
}

bool BoxInFrustum(const std::array<Vector4, 6>& planes, const MeshBounds& box) {
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        const float r = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w < -r) return false;
    }
    return true;
}

bool LayerIn(int mask, const GameObject& object) {
    return (mask & (1 << object.layer())) != 0;
}

}  // namespace

Result<std::unique_ptr<RenderSystem>> RenderSystem::Create(const WindowSettings& settings) {
    auto window = Window::Open(settings);
    if (!window) return Error{window.ErrorText()};
    auto impl = std::make_unique<Impl>();
    impl->window = std::move(window).Value();
    if (Status ready = impl->Init(); !ready) {
        impl->Release();
        return Error{ready.ErrorText()};
    }
    std::unique_ptr<RenderSystem> made(new RenderSystem(std::move(impl)));
    return made;
}

RenderSystem* RenderSystem::Find() {
    Runtime* runtime = Runtime::Find();
    return runtime ? runtime->GetSubsystem<RenderSystem>() : nullptr;
}

RenderSystem::RenderSystem(std::unique_ptr<Impl> made) : impl(std::move(made)) {
    impl->EnsureFrameBuffer(impl->window->pixelWidth(), impl->window->pixelHeight());
    Canvas::SetScreenSize(impl->frameWidth, impl->frameHeight);
}

RenderSystem::~RenderSystem() {
    impl->window->MakeCurrent();
    impl->Release();
}

Window& RenderSystem::window() {
    return *impl->window;
}
int RenderSystem::frameWidth() const {
    return impl->frameWidth;
}
int RenderSystem::frameHeight() const {
    return impl->frameHeight;
}
int RenderSystem::drawCalls() const {
    return impl->drawCalls;
}
long long RenderSystem::trianglesDrawn() const {
    return impl->triangles;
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
    impl->screenshotPath = std::move(path);
}

void RenderSystem::OnInput() {
    impl->window->HandlePendingRequests();
    const int w = impl->window->pixelWidth(), h = impl->window->pixelHeight();
    if (w != impl->frameWidth || h != impl->frameHeight) {
        impl->EnsureFrameBuffer(w, h);
        Canvas::SetScreenSize(w, h);
    }
}

void RenderSystem::OnRender() {
    RenderFrame();
    if (impl->screenshotPath) {
        impl->screenshotResult = CaptureFrame().SavePng(impl->screenshotPath->string());
        if (!impl->screenshotResult) Log::Error(impl->screenshotResult.ErrorText());
        impl->screenshotPath.reset();
    }
    Present();
}

void RenderSystem::OnAfterRemovals() {
    impl->window->MakeCurrent();
    for (auto it = impl->meshes.begin(); it != impl->meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = impl->meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = impl->textures.begin(); it != impl->textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = impl->textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = impl->targets.begin(); it != impl->targets.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = impl->targets.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::OnSceneUnload() {
    RenderSettings::Reset();
}

void RenderSystem::RenderFrame() {
    Impl& r = *impl;
    r.window->MakeCurrent();
    r.drawCalls = 0;
    r.triangles = 0;
    Renderer::BeginRenderFrame();
    r.Gather();

    std::vector<Camera*> cameras = Camera::allCameras();
    // Render-texture cameras first, so the window's cameras show this frame's views.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        return a->depth < b->depth;
    });

    // Visibility first, for every camera, so before-render listeners can ask isVisible.
    for (Camera* camera : cameras) {
        const CameraView view = r.ViewOf(*camera);
        const auto planes = FrustumPlanes(view.projection * view.view);
        for (MeshRenderer* renderer : r.renderers)
            if (LayerIn(camera->cullingMask, renderer->gameObject()) &&
                BoxInFrustum(planes, renderer->worldBounds()))
                renderer->MarkVisible(Renderer::RenderFrame());
    }

    r.RenderShadowMap();

    // The window starts black; cameras that clear only depth draw over it.
    glBindFramebuffer(GL_FRAMEBUFFER, r.frameFbo);
    glViewport(0, 0, r.frameWidth, r.frameHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (Camera* camera : cameras) {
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
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, r.frameWidth, r.frameHeight, 0, 0, r.window->pixelWidth(),
                      r.window->pixelHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.window->Swap();
}

void RenderSystem::RenderCamera(Camera& camera, bool notify) {
    if (notify) RenderPipelineManager::beginCameraRendering.Invoke(*this, camera);
    impl->window->MakeCurrent();
    // Renders requested from inside a camera's render must not lose that camera's target.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    ++impl->renderDepth;
    impl->DrawCamera(camera);
    --impl->renderDepth;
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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom-up; images keep the top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return image;
}
}  // namespace

ImageData RenderSystem::CaptureFrame() const {
    impl->window->MakeCurrent();
    return ReadFramebuffer(impl->frameFbo, impl->frameWidth, impl->frameHeight);
}

ImageData RenderSystem::ReadPixels(const RenderTexture& target) {
    impl->window->MakeCurrent();
    gl::GpuTarget* gpu = impl->TargetFor(target);
    if (!gpu) {
        ImageData black;
        black.width = target.width();
        black.height = target.height();
        black.rgba.assign(static_cast<std::size_t>(black.width) * black.height * 4, 0);
        return black;
    }
    return ReadFramebuffer(gpu->fbo, target.width(), target.height());
}

// ---- Impl: set-up ----

Status RenderSystem::Impl::Init() {
    struct Source {
        gl::Program* program;
        const char* label;
        const char* vs;
        const char* fs;
    };
    for (const Source& s :
         {Source{&lit, "lit", gl::LIT_VS, gl::LIT_FS},
          Source{&shadow, "shadow", gl::SHADOW_VS, gl::SHADOW_FS},
          Source{&sky, "sky", gl::SKY_VS, gl::SKY_FS}, Source{&glow, "glow", gl::GLOW_VS, gl::GLOW_FS},
          Source{&ui, "ui", gl::UI_VS, gl::UI_FS}}) {
        auto built = gl::Build(s.label, s.vs, s.fs);
        if (!built) return Error{built.ErrorText()};
        *s.program = std::move(built).Value();
    }
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return Error{"shadow map is incomplete"};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glowStream.Create({{0, 3}, {1, 2}, {2, 4}}, 9);
    uiStream.Create({{0, 2}, {1, 2}, {2, 4}}, 8);
    return {};
}

void RenderSystem::Impl::EnsureFrameBuffer(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (frameFbo && width == frameWidth && height == frameHeight) return;
    if (frameFbo) {
        glDeleteFramebuffers(1, &frameFbo);
        glDeleteTextures(1, &frameColor);
        glDeleteRenderbuffers(1, &frameDepth);
    }
    frameWidth = width;
    frameHeight = height;
    glGenTextures(1, &frameColor);
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Impl::Release() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
    textures.clear();
    for (auto& [id, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    targets.clear();
    for (auto& [id, t] : fontTextures) glDeleteTextures(1, &t);
    fontTextures.clear();
    for (gl::Program* p : {&lit, &shadow, &sky, &glow, &ui})
        if (p->id) glDeleteProgram(p->id);
    for (gl::Stream* s : {&glowStream, &uiStream}) {
        if (s->vao) glDeleteVertexArrays(1, &s->vao);
        if (s->vbo) glDeleteBuffers(1, &s->vbo);
    }
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    instanceBuffer = 0;
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
    if (frameColor) glDeleteTextures(1, &frameColor);
    if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
    frameFbo = frameColor = frameDepth = 0;
}

// ---- Impl: resources ----

gl::GpuMesh* RenderSystem::Impl::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return nullptr;
    gl::GpuMesh& gpu = meshes[mesh->id()];
    if (gpu.vao && gpu.revision == mesh->Revision()) return &gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    gpu.owner = mesh;
    gpu.revision = mesh->Revision();
    const std::size_t n = mesh->vertices.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh->vertices[i];
        const Vector3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
        const Vector2 t = i < mesh->uv.size() ? mesh->uv[i] : Vector2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y});
    }
    // Indices past the vertices would read outside the buffer; such triangles are dropped.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->triangles.size());
    for (std::size_t i = 0; i + 2 < mesh->triangles.size(); i += 3)
        if (mesh->triangles[i] < n && mesh->triangles[i + 1] < n && mesh->triangles[i + 2] < n)
            indices.insert(indices.end(),
                           {mesh->triangles[i], mesh->triangles[i + 1], mesh->triangles[i + 2]});
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Per-instance records; each draw points them at its own (BindInstances).
    for (GLuint location = 3; location <= 11; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    gpu.count = static_cast<GLsizei>(indices.size());
    return &gpu;
}

GLuint RenderSystem::Impl::TextureFor(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture) return whiteTexture;
    gl::GpuTexture& gpu = textures[texture->id()];
    if (gpu.texture) return gpu.texture;
    gpu.owner = texture;
    // Pictures keep the top row first; GL's v runs upward, so the rows go in reversed.
    const int w = texture->width(), h = texture->height();
    std::vector<std::uint8_t> flipped(texture->pixels().size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(texture->pixels().begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
    glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return gpu.texture;
}

gl::GpuTarget* RenderSystem::Impl::TargetFor(const std::shared_ptr<RenderTexture>& target) {
    gl::GpuTarget* gpu = TargetFor(*target);
    if (gpu) gpu->owner = target;
    return gpu;
}

gl::GpuTarget* RenderSystem::Impl::TargetFor(const RenderTexture& target) {
    gl::GpuTarget& gpu = targets[target.id()];
    if (gpu.fbo && gpu.revision == target.Revision()) return &gpu;
    // Made in the middle of drawing: whatever target is bound stays bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (gpu.fbo) {
        glDeleteFramebuffers(1, &gpu.fbo);
        glDeleteTextures(1, &gpu.color);
        glDeleteRenderbuffers(1, &gpu.depth);
        gpu.depth = 0;
    }
    gpu.width = target.width();
    gpu.height = target.height();
    gpu.revision = target.Revision();
    glGenTextures(1, &gpu.color);
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &gpu.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
    if (target.depth() > 0) {
        glGenRenderbuffers(1, &gpu.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              target.depth() > 24 ? GL_DEPTH_COMPONENT32 : GL_DEPTH_COMPONENT24, gpu.width,
                              gpu.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return &gpu;
}

GLuint RenderSystem::Impl::FontTexture(const Font::Atlas& atlas) {
    GLuint& texture = fontTextures[atlas.id];
    if (texture) return texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage rows go in top first, so v = 0 is the atlas's top row as the layout expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void RenderSystem::Impl::BindTarget(const RenderTexture* target, int& width, int& height) {
    if (target) {
        gl::GpuTarget* gpu = TargetFor(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu->fbo);
        width = gpu->width;
        height = gpu->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        width = frameWidth;
        height = frameHeight;
    }
    glViewport(0, 0, width, height);
}

// ---- Impl: the frame ----

void RenderSystem::Impl::Gather() {
    renderers.clear();
    lines.clear();
    particles.clear();
    Runtime* runtime = Runtime::Find();
    if (!runtime) return;
    for (const auto& object : runtime->Objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->Components()) {
            if (!component->IsEnabled()) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(component.get()))
                renderers.push_back(m);
            else if (auto* l = dynamic_cast<VolumetricLine*>(component.get()))
                lines.push_back(l);
            else if (auto* p = dynamic_cast<ParticleSystem*>(component.get()))
                particles.push_back(p);
        }
    }
}

CameraView RenderSystem::Impl::ViewOf(const Camera& camera) const {
    CameraView v;
    Matrix4 toWorld = camera.cameraToWorldMatrix();
    // A shaker that is not above the camera (so did not move it) still shakes the main view.
    if (!camera.targetTexture && &camera == Camera::Main()) {
        if (CameraShaker* shaker = CameraShaker::Main()) {
            const Transform& shaken = shaker->transform();
            if (&shaken != &camera.transform() && !camera.transform().IsChildOf(shaken)) {
                const ShakeOffset& o = shaker->offset();
                const Matrix4 local =
                    glm::translate(Matrix4(1.0f), o.position) * glm::mat4_cast(Math::Euler(o.eulerDegrees));
                const Matrix4 pose = glm::translate(Matrix4(1.0f), camera.transform().position()) *
                                     glm::mat4_cast(camera.transform().rotation());
                toWorld = pose * local * glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
            }
        }
    }
    v.view = glm::inverse(toWorld);
    v.projection = camera.projectionMatrix();
    v.position = Vector3(toWorld[3]);
    v.right = glm::normalize(Vector3(toWorld[0]));
    v.up = glm::normalize(Vector3(toWorld[1]));
    v.forward = -glm::normalize(Vector3(toWorld[2]));
    v.target = camera.targetTexture.get();
    v.width = camera.pixelWidth();
    v.height = camera.pixelHeight();
    return v;
}

void RenderSystem::Impl::RenderShadowMap() {
    shadowReady = false;
    Light* light = Light::Main();
    Camera* camera = Camera::Main();
    if (!light || !light->shadows || light->shadowStrength <= 0.0f || !camera) return;
    const Vector3 dir = glm::normalize(light->direction());
    const float distance = std::max(light->shadowDistance, 1.0f);
    const float radius = distance * 0.5f * 1.15f;
    const CameraView view = ViewOf(*camera);
    Vector3 centre = view.position + view.forward * (distance * 0.5f);
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float depthRange = radius * 2.0f + 200.0f;
    Matrix4 lightView = glm::lookAt(centre - dir * (radius + 100.0f), centre, up);
    // Snapping the centre to whole texels keeps shadow edges from crawling as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(shadowSize);
    Vector4 lc = lightView * Vector4(centre, 1.0f);
    const Vector2 snapped(std::floor(lc.x / texel) * texel, std::floor(lc.y / texel) * texel);
    lightView = glm::translate(Matrix4(1.0f), Vector3(snapped.x - lc.x, snapped.y - lc.y, 0.0f)) * lightView;
    const Matrix4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.1f, depthRange);
    lightViewProjection = lightProjection * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadow.id);
    glUniformMatrix4fv(shadow.U("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    const auto planes = FrustumPlanes(lightViewProjection);
    drawItems.clear();
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->castShadows || renderer->material.transparent) continue;
        MeshFilter* filter = renderer->filter();
        if (!filter) continue;
        const MeshBounds bounds = renderer->worldBounds();
        if (!BoxInFrustum(planes, bounds)) continue;
        // Under a texel across, a caster's shadow vanishes in the filtering.
        if (levelOfDetail && std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z}) * 2.0f < texel)
            continue;
        const Matrix4 model = renderer->transform().localToWorldMatrix();
        gl::GpuMesh* mesh = MeshFor(DetailOf(filter->sharedMesh(), model, 1.0f / texel));
        if (!mesh) continue;
        // Depth alone: the order of the casters does not change the map, only the mesh matters.
        gl::BatchKey key;
        key.mesh = mesh;
        gl::Instance instance;
        instance.model = model;
        drawItems.emplace_back(key, instance);
    }
    BuildBatches(!instancing);
    for (const gl::Batch& batch : batches) {
        BindInstances(*batch.key.mesh, batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, batch.key.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++drawCalls;
        triangles += static_cast<long long>(batch.key.mesh->count / 3) * batch.count;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    shadowReady = true;
}

const std::shared_ptr<const Mesh>& RenderSystem::Impl::DetailOf(const std::shared_ptr<const Mesh>& mesh,
                                                                const Matrix4& model,
                                                                float pixelsPerUnit) const {
    if (!levelOfDetail || !mesh) return mesh;
    const MeshLod* lod = MeshLod::Of(*mesh);
    if (!lod) return mesh;
    return lod->ForPixels(lod->CurveRadius(model) * pixelsPerUnit);
}

void RenderSystem::Impl::DrawCamera(Camera& camera) {
    CameraView view = ViewOf(camera);
    int width = 0, height = 0;
    BindTarget(view.target, width, height);
    view.width = width;
    view.height = height;

    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::SOLID_COLOR:
            glClearColor(camera.backgroundColor.x, camera.backgroundColor.y, camera.backgroundColor.z,
                         camera.backgroundColor.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SKYBOX:
        case CameraClearFlags::DEPTH:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::NOTHING:
            break;
    }
    DrawMeshes(view, camera.cullingMask, false);
    if (camera.clearFlags == CameraClearFlags::SKYBOX) {
        // After the opaque surfaces, at the far plane: only the pixels they left open are shaded.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky.id);
        const Matrix4 inverse = glm::inverse(view.projection * view.view);
        glUniformMatrix4fv(sky.U("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3fv(sky.U("uSky"), 1, glm::value_ptr(Vector3(RenderSettings::skyColor)));
        glUniform3fv(sky.U("uHorizon"), 1, glm::value_ptr(Vector3(RenderSettings::horizonColor)));
        glUniform3fv(sky.U("uGround"), 1, glm::value_ptr(Vector3(RenderSettings::groundColor)));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        glDepthMask(GL_TRUE);
    }
    DrawMeshes(view, camera.cullingMask, true);
    DrawGlows(view, camera.cullingMask);
    glBindVertexArray(0);
}

void RenderSystem::Impl::DrawMeshes(const CameraView& view, int cullingMask, bool transparent) {
    const auto planes = FrustumPlanes(view.projection * view.view);
    std::vector<std::pair<float, MeshRenderer*>>& list = drawList;
    list.clear();
    for (MeshRenderer* renderer : renderers) {
        if (renderer->material.transparent != transparent || !renderer->IsActiveAndEnabled()) continue;
        if (!LayerIn(cullingMask, renderer->gameObject())) continue;
        const MeshBounds bounds = renderer->worldBounds();
        if (!BoxInFrustum(planes, bounds)) continue;
        list.emplace_back(glm::distance(bounds.center, view.position), renderer);
    }
    if (list.empty()) return;
    // Transparent surfaces go far to near, so each blends over what is behind it; opaque ones
    // near to far, so hidden pixels fail the depth test before the lighting is worked out.
    if (transparent)
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
    else
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    // Pixels per world unit at one unit of depth; orthographic views have the same scale everywhere.
    const bool orthographic = view.projection[3][3] == 1.0f;
    const float pixelScale = view.projection[1][1] * static_cast<float>(view.height) * 0.5f;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    gl::Program& p = lit;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.U("uView"), 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(p.U("uProjection"), 1, GL_FALSE, glm::value_ptr(view.projection));
    glUniformMatrix4fv(p.U("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform1i(p.U("uTexture"), 0);
    glUniform1i(p.U("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    Light* light = Light::Main();
    const Vector3 lightDir = light ? glm::normalize(light->direction()) : Vector3(0, -1, 0);
    const Vector3 lightColor = light ? Vector3(light->color) * light->intensity : Vector3(0.0f);
    glUniform3fv(p.U("uLightDirection"), 1, glm::value_ptr(lightDir));
    glUniform3fv(p.U("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(p.U("uAmbient"), 1, glm::value_ptr(Vector3(RenderSettings::ambientLight)));
    glUniform1f(p.U("uShadowStrength"), light ? Math::Clamp01(light->shadowStrength) : 0.0f);
    glUniform1f(p.U("uShadowBias"), light ? light->shadowBias : 0.0f);
    glUniform1f(p.U("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
    int fogMode = 0;
    if (RenderSettings::fog) fogMode = 1 + static_cast<int>(RenderSettings::fogMode);
    glUniform1i(p.U("uFogMode"), fogMode);
    glUniform3fv(p.U("uFogColor"), 1, glm::value_ptr(Vector3(RenderSettings::fogColor)));
    glUniform3f(p.U("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    glUniform3fv(p.U("uCameraPosition"), 1, glm::value_ptr(view.position));

    drawItems.clear();
    for (const auto& [distance, renderer] : list) {
        MeshFilter* filter = renderer->filter();
        if (!filter) continue;
        const Matrix4 model = renderer->transform().localToWorldMatrix();
        const std::shared_ptr<const Mesh>* drawn = &filter->sharedMesh();
        if (const MeshLod* lod = levelOfDetail && *drawn ? MeshLod::Of(**drawn) : nullptr) {
            const float radius = lod->CurveRadius(model);
            float pixels = radius * pixelScale;
            // Measured at the object's nearest point along the view, where its facets are largest.
            if (!orthographic)
                pixels /= std::max(glm::dot(Vector3(model[3]) - view.position, view.forward) - radius, 0.05f);
            drawn = &lod->ForPixels(pixels);
        }
        gl::GpuMesh* mesh = MeshFor(*drawn);
        if (!mesh) continue;
        const Material& mat = renderer->material;
        GLuint texture = whiteTexture;
        if (mat.renderTexture) {
            // A target cannot be read while it is being drawn into.
            if (mat.renderTexture.get() != view.target) texture = TargetFor(mat.renderTexture)->color;
        } else if (mat.texture) {
            texture = TextureFor(mat.texture);
        } else if (!mat.mainTexture.empty()) {
            if (auto loaded = Texture2D::Load(mat.mainTexture)) texture = TextureFor(loaded.Value());
        }
        gl::BatchKey key;
        key.mesh = mesh;
        key.texture = texture;
        key.texST = Vector4(mat.mainTextureScale, mat.mainTextureOffset);
        key.unlit = mat.unlit;
        key.shadows = shadowReady && renderer->receiveShadows;
        key.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        gl::Instance instance;
        instance.model = model;
        instance.normalMatrix = glm::inverseTranspose(glm::mat3(model));
        instance.color = mat.color;
        instance.emission = Vector3(mat.emissionColor);
        drawItems.emplace_back(key, instance);
    }
    // Opaque draws keep near to far by their nearest object (and each draw's objects stay in
    // that order); blended ones must each go alone, strictly far to near.
    BuildBatches(transparent || !instancing);
    const gl::BatchKey* last = nullptr;
    const GLint texST = p.U("uTexST"), unlit = p.U("uUnlit"), shadows = p.U("uShadows");
    for (const gl::Batch& batch : batches) {
        const gl::BatchKey& k = batch.key;
        if (!last || last->texture != k.texture) glBindTexture(GL_TEXTURE_2D, k.texture);
        if (!last || last->texST != k.texST) glUniform4fv(texST, 1, glm::value_ptr(k.texST));
        if (!last || last->unlit != k.unlit) glUniform1i(unlit, k.unlit ? 1 : 0);
        if (!last || last->shadows != k.shadows) glUniform1i(shadows, k.shadows ? 1 : 0);
        // The world is left-handed (+Z forward) and the view right-handed, so outward faces
        // come out clockwise on screen; a negative scale turns that round again.
        if (!last || last->mirrored != k.mirrored) glFrontFace(k.mirrored ? GL_CCW : GL_CW);
        last = &k;
        BindInstances(*k.mesh, batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, k.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++drawCalls;
        triangles += static_cast<long long>(k.mesh->count / 3) * batch.count;
    }
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

std::size_t gl::BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(k.texture);
    for (int i = 0; i < 4; ++i) mix(std::hash<float>()(k.texST[i]));
    mix((k.unlit ? 1u : 0u) | (k.shadows ? 2u : 0u) | (k.mirrored ? 4u : 0u));
    return h;
}

void RenderSystem::Impl::BuildBatches(bool separate) {
    batches.clear();
    batchOf.clear();
    itemBatch.resize(drawItems.size());
    for (std::size_t i = 0; i < drawItems.size(); ++i) {
        const gl::BatchKey& key = drawItems[i].first;
        std::uint32_t index = static_cast<std::uint32_t>(batches.size());
        if (!separate) {
            auto [it, added] = batchOf.try_emplace(key, index);
            if (!added) index = it->second;
        }
        if (index == batches.size()) batches.push_back({key, 0, 0, 0});
        ++batches[index].count;
        itemBatch[i] = index;
    }
    std::uint32_t first = 0;
    for (gl::Batch& batch : batches) {
        batch.first = first;
        first += batch.count;
    }
    instanceData.resize(drawItems.size());
    for (std::size_t i = 0; i < drawItems.size(); ++i) {
        gl::Batch& batch = batches[itemBatch[i]];
        instanceData[batch.first + batch.filled++] = drawItems[i].second;
    }
    if (instanceData.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each pass: the driver need not wait for draws still reading the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(gl::Instance)),
                 instanceData.data(), GL_STREAM_DRAW);
}

void RenderSystem::Impl::BindInstances(const gl::GpuMesh& mesh, std::uint32_t first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(gl::Instance);
    constexpr GLsizei stride = sizeof(gl::Instance);
    auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(gl::Instance, model) + column * sizeof(Vector4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(gl::Instance, normalMatrix) + column * sizeof(Vector3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::Instance, color)));
    glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::Instance, emission)));
}

}  // namespace engine
