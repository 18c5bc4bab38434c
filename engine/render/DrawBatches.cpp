/*
 * Turns a pass's objects into instanced draws. Build gives items with equal keys one batch, lays
 * their records side by side and uploads them; Draw then aims the mesh's attributes at one batch's
 * range and issues it. Batches index into the last upload, so Build must run after items is filled
 * and before any Draw.
 */
#include "engine/render/DrawBatches.h"

#include <cstddef>
#include <functional>

#include "engine/render/MeshLod.h"

namespace engine {

const std::shared_ptr<const Mesh>& DetailOf(const std::shared_ptr<const Mesh>& mesh, const Matrix4& model,
                                            float pixelsPerUnit, bool levelOfDetail) {
    // This path returns the caller's own pointer by reference, so the result must not outlive the
    // argument.
    if (!levelOfDetail || !mesh) return mesh;
    const MeshLod* lod = MeshLod::Of(*mesh);
    if (!lod) return mesh;
    return lod->ForPixels(lod->CurveRadius(model) * pixelsPerUnit);
}

namespace gl {

std::size_t BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(k.texture);
    for (int i = 0; i < 4; ++i) mix(std::hash<float>()(k.texST[i]));
    // The flags share one word, a bit each: unlit and mirrored without shadows gives 1 + 4 = 5.
    mix((k.unlit ? 1u : 0u) | (k.shadows ? 2u : 0u) | (k.mirrored ? 4u : 0u));
    return h;
}

void InstanceBatches::Build(bool separate) {
    built.clear();
    batchOf.clear();
    itemBatch.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BatchKey& key = items[i].first;
        std::uint32_t index = static_cast<std::uint32_t>(built.size());
        if (!separate) {
            // The guess is a new batch at the end; when the key is already known, the stored index
            // replaces it.
            auto [it, added] = batchOf.try_emplace(key, index);
            if (!added) index = it->second;
        }
        if (index == built.size()) built.push_back({key, 0, 0, 0});
        ++built[index].count;
        itemBatch[i] = index;
    }
    // Running totals place the batches: counts 2, 3 and 1 start at 0, 2 and 5.
    std::uint32_t first = 0;
    for (Batch& batch : built) {
        batch.first = first;
        first += batch.count;
    }
    instanceData.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Batch& batch = built[itemBatch[i]];
        // filled is the batch's write cursor, so items keep their relative order within a batch.
        instanceData[batch.first + batch.filled++] = items[i].second;
    }
    if (instanceData.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.get());
    // A fresh store each pass: the driver need not wait for draws still reading the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(Instance)),
                 instanceData.data(), GL_STREAM_DRAW);
}

void InstanceBatches::Bind(const GpuMesh& mesh, std::uint32_t first) const {
    glBindVertexArray(mesh.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.get());
    // The offset is in bytes: records are 128 bytes, so a batch starting at record 5 begins at
    // byte 640.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    constexpr GLsizei stride = sizeof(Instance);
    auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // A matrix attribute takes one location per column: 3 to 6 here, 7 to 9 for the normal matrix.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + column * sizeof(Vector4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMatrix) + column * sizeof(Vector3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
}

void InstanceBatches::Draw(const Batch& batch, FrameStats& stats) const {
    Bind(*batch.key.mesh, batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, batch.key.mesh->count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<long long>(batch.key.mesh->count / 3) * batch.count;
}

}  // namespace gl
}  // namespace engine
