/*
 * Draws the opaque or the transparent renderers of one camera. Draw filters them by material,
 * layer and frustum, sorts them by distance, sets the state and uniforms shared by the pass, then
 * turns each into a batch key and an instance. The batches built from these are drawn last, with
 * GL calls only for state that changes between them. Init must have succeeded before the first
 * Draw. A transparent pass blends over what the target already holds, so the opaque pass has to
 * come first.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

Status MeshPass::Init() {
    auto made = gl::LitShader::Make();
    if (!made) return Error{made.ErrorText()};
    shader = std::move(made).Value();
    return {};
}

void MeshPass::Draw(const CameraView& view, int cullingMask, bool transparent,
                    const std::vector<MeshRenderer*>& renderers, const ShadowPass& shadow,
                    DrawContext& context) {
    // Projection times view gives planes in world space, which is why they can be tested against
    // world bounds directly.
    const auto planes = FrustumPlanes(view.projection * view.view);
    std::vector<std::pair<float, MeshRenderer*>>& list = drawList;
    list.clear();
    for (MeshRenderer* renderer : renderers) {
        if (renderer->material.transparent != transparent || !renderer->IsActiveAndEnabled()) continue;
        if (!LayerIn(cullingMask, renderer->gameObject())) continue;
        const MeshBounds bounds = renderer->worldBounds();
        if (!BoxInFrustum(planes, bounds)) continue;
        // The sort key is the distance to the centre of the bounds, not to the nearest surface.
        list.emplace_back(glm::distance(bounds.center, view.position), renderer);
    }
    // Leaves before any GL state has been touched.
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
    // With a 90 degree vertical field of view the matrix entry is 1, so 1080 rows give 540 pixels
    // per unit at depth 1. An unscaled sphere of radius 0.5 centred at depth 20 then measures 270
    // / 19.5, about 13.8 pixels, which picks the 16 segment version below.
    const float pixelScale = view.projection[1][1] * static_cast<float>(view.height) * 0.5f;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
        // colour factors would leave it at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against the depth of opaque ones but write none, so
        // they cannot hide each other.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    const gl::LitShader& s = shader;
    glUseProgram(s.program.get());
    glUniformMatrix4fv(s.view, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(s.projection, 1, GL_FALSE, glm::value_ptr(view.projection));
    glUniformMatrix4fv(s.lightViewProjection, 1, GL_FALSE, glm::value_ptr(shadow.lightViewProjection()));
    glUniform1i(s.texture, 0);
    glUniform1i(s.shadowMap, 1);
    // Unit 1 holds the shadow map for the whole pass. Unit 0 is made active again because the
    // texture binds in the batch loop go to the active unit and would otherwise replace the map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.map());
    glActiveTexture(GL_TEXTURE0);
    Light* light = Light::Main();
    // Without a main light the colour is black and the shadow strength zero; the fixed direction
    // just keeps the uniform a unit vector.
    const Vector3 lightDir = light ? glm::normalize(light->direction()) : Vector3(0, -1, 0);
    const Vector3 lightColor = light ? Vector3(light->color) * light->intensity : Vector3(0.0f);
    glUniform3fv(s.lightDirection, 1, glm::value_ptr(lightDir));
    glUniform3fv(s.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(s.ambient, 1, glm::value_ptr(Vector3(RenderSettings::ambientLight)));
    glUniform1f(s.shadowStrength, light ? Math::Clamp01(light->shadowStrength) : 0.0f);
    glUniform1f(s.shadowBias, light ? light->shadowBias : 0.0f);
    glUniform1f(s.shadowTexel, 1.0f / static_cast<float>(shadow.size()));
    // 0 means no fog, so the modes of the enum are shifted up by one.
    int fogMode = 0;
    if (RenderSettings::fog) fogMode = 1 + static_cast<int>(RenderSettings::fogMode);
    glUniform1i(s.fogMode, fogMode);
    glUniform3fv(s.fogColor, 1, glm::value_ptr(Vector3(RenderSettings::fogColor)));
    glUniform3f(s.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    glUniform3fv(s.cameraPosition, 1, glm::value_ptr(view.position));

    gl::GpuCache& cache = context.cache;
    gl::InstanceBatches& batches = context.batches;
    batches.items.clear();
    for (const auto& [distance, renderer] : list) {
        MeshFilter* filter = renderer->filter();
        if (!filter) continue;
        const Matrix4 model = renderer->transform().localToWorldMatrix();
        // Points at the shared pointer in the filter or in the level of detail table, which saves
        // a reference count change per object.
        const std::shared_ptr<const Mesh>* drawn = &filter->sharedMesh();
        // `&&` binds tighter than `?:`, so the mesh is dereferenced only when there is one.
        if (const MeshLod* lod = context.levelOfDetail && *drawn ? MeshLod::Of(**drawn) : nullptr) {
            const float radius = lod->CurveRadius(model);
            // In perspective this is divided by the depth of the near side; the floor of 0.05
            // covers objects around or behind the camera, where that depth would be zero or
            // negative.
            float pixels = radius * pixelScale;
            // Measured at the object's nearest point along the view, where its facets are largest.
            if (!orthographic)
                pixels /= std::max(glm::dot(Vector3(model[3]) - view.position, view.forward) - radius, 0.05f);
            drawn = &lod->ForPixels(pixels);
        }
        gl::GpuMesh* mesh = cache.MeshFor(*drawn);
        if (!mesh) continue;
        const Material& mat = renderer->material;
        // White stays in place when the material names no texture, when loading fails, or when its
        // render texture is the current target. A render texture goes before a texture object, and
        // that before a named file.
        GLuint texture = cache.whiteTexture();
        if (mat.renderTexture) {
            // A target cannot be read while it is being drawn into.
            if (mat.renderTexture.get() != view.target)
                texture = cache.TargetFor(mat.renderTexture)->target.color.get();
        } else if (mat.texture) {
            texture = cache.TextureFor(mat.texture);
        } else if (!mat.mainTexture.empty()) {
            if (auto loaded = Texture2D::Load(mat.mainTexture)) texture = cache.TextureFor(loaded.Value());
        }
        // The key holds what must be equal for objects to share a draw; what may differ from
        // object to object goes into the instance.
        gl::BatchKey key;
        key.mesh = mesh;
        key.texture = texture;
        key.texST = Vector4(mat.mainTextureScale, mat.mainTextureOffset);
        key.unlit = mat.unlit;
        key.shadows = shadow.ready() && renderer->receiveShadows;
        // An odd number of negative scales flips the winding: (-1, 1, 1) has determinant -1, while
        // (-1, -1, 1) has +1 and needs no change.
        key.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        gl::Instance instance;
        instance.model = model;
        // Keeps normals perpendicular under uneven scale: stretching x by 2 turns the slope (1,
        // -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0), whose dot product is
        // still 0.
        instance.normalMatrix = glm::inverseTranspose(glm::mat3(model));
        instance.color = mat.color;
        instance.emission = Vector3(mat.emissionColor);
        batches.items.emplace_back(key, instance);
    }
    // Opaque draws keep near to far by their nearest object (and each draw's objects stay in
    // that order); blended ones must each go alone, strictly far to near.
    batches.Build(transparent || !context.instancing);
    // Null for the first batch, so every value is set once whatever an earlier pass left behind;
    // after that only differences are sent.
    const gl::BatchKey* last = nullptr;
    for (const gl::Batch& batch : batches.batches()) {
        const gl::BatchKey& k = batch.key;
        if (!last || last->texture != k.texture) glBindTexture(GL_TEXTURE_2D, k.texture);
        if (!last || last->texST != k.texST) glUniform4fv(s.texST, 1, glm::value_ptr(k.texST));
        if (!last || last->unlit != k.unlit) glUniform1i(s.unlit, k.unlit ? 1 : 0);
        if (!last || last->shadows != k.shadows) glUniform1i(s.shadows, k.shadows ? 1 : 0);
        // The world is left-handed (+Z forward) and the view right-handed, so outward faces
        // come out clockwise on screen; a negative scale turns that round again.
        if (!last || last->mirrored != k.mirrored) glFrontFace(k.mirrored ? GL_CCW : GL_CW);
        last = &k;
        batches.Draw(batch, context.stats);
    }
    // Puts back winding, depth writes and blending for whatever draws next. The depth mask matters
    // beyond drawing, since glClear obeys it too. Depth testing and face culling stay on.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
