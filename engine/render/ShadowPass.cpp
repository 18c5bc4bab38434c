#include "engine/render/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Status ShadowPass::Init() {
    auto made = gl::ShadowShader::Make();
    if (!made) return Error{made.ErrorText()};
    shader = std::move(made).Value();
    depth = gl::Texture::Generate();
    glBindTexture(GL_TEXTURE_2D, depth.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    fbo = gl::Framebuffer::Generate();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return Error{"shadow map is incomplete"};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return {};
}

void ShadowPass::Render(const Light* light, const CameraView* view,
                        const std::vector<MeshRenderer*>& renderers, DrawContext& context) {
    drawn = false;
    if (!light || !light->shadows || light->shadowStrength <= 0.0f || !view) return;
    const Vector3 dir = glm::normalize(light->direction());
    const float distance = std::max(light->shadowDistance, 1.0f);
    const float radius = distance * 0.5f * 1.15f;
    Vector3 centre = view->position + view->forward * (distance * 0.5f);
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float depthRange = radius * 2.0f + 200.0f;
    Matrix4 lightView = glm::lookAt(centre - dir * (radius + 100.0f), centre, up);
    // Snapping the centre to whole texels keeps shadow edges from crawling as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    Vector4 lc = lightView * Vector4(centre, 1.0f);
    const Vector2 snapped(std::floor(lc.x / texel) * texel, std::floor(lc.y / texel) * texel);
    lightView = glm::translate(Matrix4(1.0f), Vector3(snapped.x - lc.x, snapped.y - lc.y, 0.0f)) * lightView;
    const Matrix4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.1f, depthRange);
    lightFromWorld = lightProjection * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glViewport(0, 0, mapSize, mapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shader.program.get());
    glUniformMatrix4fv(shader.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightFromWorld));
    const auto planes = FrustumPlanes(lightFromWorld);
    gl::InstanceBatches& batches = context.batches;
    batches.items.clear();
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->castShadows || renderer->material.transparent) continue;
        MeshFilter* filter = renderer->filter();
        if (!filter) continue;
        const MeshBounds bounds = renderer->worldBounds();
        if (!BoxInFrustum(planes, bounds)) continue;
        // Under a texel across, a caster's shadow vanishes in the filtering.
        if (context.levelOfDetail &&
            std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z}) * 2.0f < texel)
            continue;
        const Matrix4 model = renderer->transform().localToWorldMatrix();
        gl::GpuMesh* mesh =
            context.cache.MeshFor(DetailOf(filter->sharedMesh(), model, 1.0f / texel, context.levelOfDetail));
        if (!mesh) continue;
        // Depth alone: the order of the casters does not change the map, only the mesh matters.
        gl::BatchKey key;
        key.mesh = mesh;
        gl::Instance instance;
        instance.model = model;
        batches.items.emplace_back(key, instance);
    }
    batches.Build(!context.instancing);
    for (const gl::Batch& batch : batches.batches()) batches.Draw(batch, context.stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    drawn = true;
}

}  // namespace engine
