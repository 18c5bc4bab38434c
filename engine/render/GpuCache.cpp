/*
 * Turns meshes, pictures, render targets and font atlases into GL objects, keyed by the id of
 * their source. An entry is made on first use; meshes and targets also compare a revision and are
 * rebuilt when it moved, while pictures and font atlases are uploaded once. Entries with an owner
 * hold it weakly, so the cache never keeps a source alive and DropUnused can release what is left
 * behind. Init has to run before the white texture is handed out, and uploading needs a current GL
 * context. Uploads change the bound texture, so callers bind what they draw with afterwards.
 */
#include "engine/render/GpuCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::gl {

namespace {
// Works on any map whose values have an `owner` weak pointer. An owner that was never set counts
// as expired too, so its entry goes at the next sweep.
template <class Map>
void EraseExpired(Map& map) {
    std::erase_if(map, [](const auto& entry) { return entry.second.owner.expired(); });
}
}  // namespace

void GpuCache::Init() {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    white = Texture::Generate();
    glBindTexture(GL_TEXTURE_2D, white.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter reads mipmaps. With level 0 alone uploaded the texture would be
    // incomplete, so a filter without mipmaps is needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// fontTextures is left alone, as its values are bare textures with no owner to test. Erasing an
// entry ends the pointers MeshFor and TargetFor handed out for it, so fetch them again after a
// sweep.
void GpuCache::DropUnused() {
    EraseExpired(meshes);
    EraseExpired(textures);
    EraseExpired(targets);
}

GpuMesh* GpuCache::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return nullptr;
    // A new id gets an empty entry here, told apart by its missing vao. The entry's address stays
    // valid while the map grows, because unordered_map does not move its elements.
    GpuMesh& gpu = meshes[mesh->id()];
    if (gpu.vao && gpu.revision == mesh->Revision()) return &gpu;
    if (!gpu.vao) {
        gpu.vao = VertexArray::Generate();
        gpu.vbo = Buffer::Generate();
        gpu.ibo = Buffer::Generate();
    }
    gpu.owner = mesh;
    gpu.revision = mesh->Revision();
    const std::size_t n = mesh->vertices.size();
    std::vector<float> data;
    // Eight floats a vertex: position 3, normal 3, uv 2. Where the normal or uv array is shorter
    // than the vertices, up and zero fill in.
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
    // A trailing group of fewer than three indices is ignored: with 7 indices, i takes 0 and 3,
    // and the last index is left out.
    for (std::size_t i = 0; i + 2 < mesh->triangles.size(); i += 3)
        if (mesh->triangles[i] < n && mesh->triangles[i + 1] < n && mesh->triangles[i + 2] < n)
            indices.insert(indices.end(),
                           {mesh->triangles[i], mesh->triangles[i + 1], mesh->triangles[i + 2]});
    glBindVertexArray(gpu.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Binding the index buffer while the vertex array is bound records it there, so a later draw
    // needs to bind just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // 32 bytes a vertex: the normal starts at byte 12 and the uv at byte 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Per-instance records; each draw points them at its own (InstanceBatches::Bind).
    for (GLuint location = 3; location <= 11; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    // Counts the indices that were kept, so it can be 0 even though the returned pointer is not
    // null.
    gpu.count = static_cast<GLsizei>(indices.size());
    return &gpu;
}

GLuint GpuCache::TextureFor(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture) return white.get();
    GpuTexture& gpu = textures[texture->id()];
    // No revision is compared here: a picture's texture stays as it was first uploaded.
    if (gpu.texture) return gpu.texture.get();
    gpu.owner = texture;
    // Pictures keep the top row first; GL's v runs upward, so the rows go in reversed.
    const int w = texture->width(), h = texture->height();
    std::vector<std::uint8_t> flipped(texture->pixels().size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // With h = 4, row 0 lands in row 3 and row 1 in row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(texture->pixels().begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
    gpu.texture = Texture::Generate();
    glBindTexture(GL_TEXTURE_2D, gpu.texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return gpu.texture.get();
}

// Fetches through the other overload, then records the owner that DropUnused tests. A target asked
// for by reference alone has no owner and goes at the next sweep. `target` must not be null.
GpuTarget* GpuCache::TargetFor(const std::shared_ptr<RenderTexture>& target) {
    GpuTarget* gpu = TargetFor(*target);
    if (gpu) gpu->owner = target;
    return gpu;
}

GpuTarget* GpuCache::TargetFor(const RenderTexture& target) {
    GpuTarget& gpu = targets[target.id()];
    if (gpu.target.fbo && gpu.revision == target.Revision()) return &gpu;
    // Made in the middle of drawing: whatever target is bound stays bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    RenderTarget& t = gpu.target;
    // Starting from an empty target drops the old depth buffer as well, so a target whose depth
    // became 0 does not keep one.
    t = RenderTarget{};
    t.width = target.width();
    t.height = target.height();
    gpu.revision = target.Revision();
    t.color = Texture::Generate();
    glBindTexture(GL_TEXTURE_2D, t.color.get());
    // Null data reserves storage with undefined contents; the clear below gives it a known start,
    // opaque black.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.fbo = Framebuffer::Generate();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.get(), 0);
    // Depths from 1 to 24 get a 24-bit buffer and larger ones 32 bits; 0 gets no depth buffer.
    if (target.depth() > 0) {
        t.depth = Renderbuffer::Generate();
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth.get());
        glRenderbufferStorage(GL_RENDERBUFFER,
                              target.depth() > 24 ? GL_DEPTH_COMPONENT32 : GL_DEPTH_COMPONENT24, t.width,
                              t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.get());
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return &gpu;
}

GLuint GpuCache::FontTexture(const Font::Atlas& atlas) {
    Texture& texture = fontTextures[atlas.id];
    if (texture) return texture.get();
    texture = Texture::Generate();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    // Coverage is one byte a pixel, so a row of 13 pixels is 13 bytes. With GL's default alignment
    // of 4 each row would be read as 16 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage rows go in top first, so v = 0 is the atlas's top row as the layout expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture.get();
}

}  // namespace engine::gl
