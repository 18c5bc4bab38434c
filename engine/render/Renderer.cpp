/*
 * Tells where a renderer's surface lies and whether a camera saw it, and registers Material and
 * the renderer types for scene data. A MeshRenderer joins the scene list while enabled;
 * RenderSystem tests its worldBounds against each camera and marks it with the frame number, which
 * isVisible compares with the current one.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

bool Renderer::isVisible() const {
    // Both numbers are 0 before the first frame, so without the zero test an unmarked renderer
    // would count as visible.
    return visibleFrame != 0 && visibleFrame == renderFrameNumber;
}

MeshBounds Renderer::worldBounds() const {
    return {transform().position(), Vector3(0.0f)};
}

void MeshRenderer::OnEnable() {
    drawn.Join(*this, *this);
}

void MeshRenderer::OnDisable() {
    drawn.Leave();
}

MeshFilter* MeshRenderer::filter() const {
    return GetComponent<MeshFilter>();
}

MeshBounds MeshRenderer::worldBounds() const {
    const MeshFilter* f = filter();
    // Without a mesh the box shrinks to a point at the object's position.
    if (!f || !f->sharedMesh()) return Renderer::worldBounds();
    const MeshBounds local = f->sharedMesh()->bounds();
    // The box of a transformed box: centre moves, extents take the absolute matrix.
    const Matrix4 m = transform().localToWorldMatrix();
    const Vector3 centre(m * Vector4(local.center, 1.0f));
    Vector3 extents(0.0f);
    // GLM indexes columns first, so m[j][i] is row i, column j. A cube with extents 0.5 turned 45
    // degrees about Y gets 0.707 * 0.5 + 0.707 * 0.5, about 0.71, along X and Z.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) extents[i] += std::abs(m[j][i]) * local.extents[j];
    return {centre, extents};
}

}  // namespace engine

HORDA_REFLECT_STRUCT(engine::Material, "Material") {
    type.Field("color", &engine::Material::color);
    type.Field("mainTexture", &engine::Material::mainTexture);
    type.Field("mainTextureScale", &engine::Material::mainTextureScale);
    type.Field("mainTextureOffset", &engine::Material::mainTextureOffset);
    type.Field("emissionColor", &engine::Material::emissionColor);
    type.Field("transparent", &engine::Material::transparent);
    type.Field("unlit", &engine::Material::unlit);
}

HORDA_REFLECT_COMPONENT(engine::Renderer, "Renderer", engine::Component) {
    type.Field("material", &engine::Renderer::material);
    type.Field("castShadows", &engine::Renderer::castShadows);
    type.Field("receiveShadows", &engine::Renderer::receiveShadows);
}

HORDA_REFLECT_COMPONENT(engine::MeshRenderer, "MeshRenderer", engine::Renderer) {}
