#pragma once
// GpuCache: the GPU copies of meshes, pictures, render targets and font atlases, made on
// first use and kept while their owner lives. Only engine/render includes this.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Font.h"
#include "engine/render/GlObjects.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::gl {

struct GpuMesh {
    VertexArray vao;
    Buffer vbo, ibo;
    GLsizei count = 0;
    std::uint64_t revision = 0;
    std::weak_ptr<const Mesh> owner;
};

struct GpuTexture {
    Texture texture;
    std::weak_ptr<const Texture2D> owner;
};

struct GpuTarget {
    RenderTarget target;
    std::uint64_t revision = 0;
    std::weak_ptr<RenderTexture> owner;
};

class GpuCache {
public:
    /// Makes the one-texel white picture that stands in for "no texture".
    void Init();

    /// The mesh's buffers, uploaded again when its revision moved; null for an empty mesh.
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    /// The picture's texture (white for none).
    GLuint TextureFor(const std::shared_ptr<const Texture2D>& texture);
    /// The target's framebuffer, remade when its size or depth changed.
    GpuTarget* TargetFor(const std::shared_ptr<RenderTexture>& target);
    GpuTarget* TargetFor(const RenderTexture& target);
    /// The atlas's coverage as a one-channel texture.
    GLuint FontTexture(const Font::Atlas& atlas);
    GLuint whiteTexture() const { return white.get(); }

    /// Drops the copies whose owners are gone.
    void DropUnused();

private:
    Texture white;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuTarget> targets;
    std::unordered_map<std::uint64_t, Texture> fontTextures;
};

}  // namespace engine::gl
