// Shape building: from a collider's fields and its object's scale to a Bullet shape.

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {

namespace {

// Floor for box half extents and for sphere and capsule radii, so a zero size or a zero scale
// still gives Bullet a shape with some volume.
constexpr float MIN_EXTENT = 1e-4f;
// Bullet's default margin rounds box corners by 0.04; thin boxes (portal frames) get less.
constexpr float BOX_MARGIN = 0.04f;
// A convex hull collides at its points plus this margin, so the value is also how far the shape
// reaches past the mesh.
constexpr float HULL_MARGIN = 0.01f;

float MaxComponent(const Vector3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

}  // namespace

// Gathers the settings that decide a collider's shape, so BuildShape can work from the key; for
// meshes it reads the geometry from the collider as well. Fields a kind does not use keep their
// ShapeKey defaults. The centre is left out because it moves a shape without changing it; CenterOf
// supplies it.
ShapeKey PhysicsScene::MakeKey(const Collider& collider) {
    ShapeKey key;
    key.kind = collider.kind();
    key.scale = collider.transform().lossyScale();
    switch (collider.kind()) {
        case Collider::Kind::BOX:
            key.dims = static_cast<const BoxCollider&>(collider).size;
            break;
        case Collider::Kind::SPHERE:
            key.dims.x = static_cast<const SphereCollider&>(collider).radius;
            break;
        case Collider::Kind::CAPSULE: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            key.dims = Vector3(c.radius, c.height, 0.0f);
            // BuildShape indexes the scale vector with this, so it must stay within 0 to 2: a
            // direction of 5 becomes 2 (z), -1 becomes 0 (x).
            key.direction = std::clamp(c.direction, 0, 2);
            break;
        }
        case Collider::Kind::MESH: {
            const auto& m = static_cast<const MeshCollider&>(collider);
            key.convex = m.convex;
            key.meshRevision = m.meshRevision();
            // The primitive counts only while the revision is 0. Past that the collider's own
            // geometry is used, and a change of primitive must not make the key differ.
            if (key.meshRevision == 0) key.primitive = m.primitive;
            break;
        }
    }
    return key;
}

// Returns the centre as the collider holds it, with no scale applied. A mesh has no centre field,
// since its vertices are already placed in the object's space.
Vector3 PhysicsScene::CenterOf(const Collider& collider) {
    switch (collider.kind()) {
        case Collider::Kind::BOX:
            return static_cast<const BoxCollider&>(collider).center;
        case Collider::Kind::SPHERE:
            return static_cast<const SphereCollider&>(collider).center;
        case Collider::Kind::CAPSULE:
            return static_cast<const CapsuleCollider&>(collider).center;
        case Collider::Kind::MESH:
            break;
    }
    return Vector3(0.0f);
}

// Rebuilds the record's shape from r.key, which must be filled in first. A mesh without usable
// geometry leaves r.shape null, so callers have to allow for that.
void PhysicsScene::BuildShape(ColliderRecord& r) {
    // The shape goes first, then the array it points to, then the buffers the array points to; the
    // reverse order would leave a live shape with dangling pointers.
    r.shape.reset();
    r.meshArray.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
    r.concave = false;
    const ShapeKey& key = r.key;
    // Sizes must be positive, so the primitives use the absolute scale. The mesh case goes back to
    // the signed key.scale, where the sign matters.
    const Vector3 scale = glm::abs(key.scale);

    switch (key.kind) {
        case Collider::Kind::BOX: {
            // Size (2, 0, 1) under scale (1, 1, -3) gives half extents (1, 0.0001, 1.5).
            const Vector3 half = glm::max(glm::abs(key.dims) * scale * 0.5f, Vector3(MIN_EXTENT));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            // Half the smallest half extent caps the margin, so a core is left inside it: a half
            // extent of 0.05 gets 0.025, one of 1 gets the full 0.04. Bullet takes the margin out
            // of the box's inner size, so the outer size stays the same.
            box->setMargin(std::min(BOX_MARGIN, smallest * 0.5f));
            r.shape = std::move(box);
            break;
        }
        case Collider::Kind::SPHERE:
            // A Bullet sphere cannot become an ellipsoid, so the largest axis decides: radius 0.5
            // under scale (1, -3, 2) gives 1.5.
            r.shape = std::make_unique<btSphereShape>(
                std::max(std::abs(key.dims.x) * MaxComponent(scale), MIN_EXTENT));
            break;
        case Collider::Kind::CAPSULE: {
            const int axis = key.direction;
            const float axisScale = scale[axis];
            // The two axes across the capsule; for axis 1 these are 2 and 0. The larger one wins
            // because the cross-section has to stay round.
            const float sideScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(std::abs(key.dims.x) * sideScale, MIN_EXTENT);
            const float height = std::abs(key.dims.y) * axisScale;
            // Bullet's capsule height runs between the cap centres, while the collider's includes
            // both caps. Radius 0.5 and height 2 leave a cylinder of 1; a height under twice the
            // radius leaves 0, which is a sphere.
            const float cylinder = std::max(height - 2.0f * radius, 0.0f);
            if (axis == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 2)
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
        case Collider::Kind::MESH: {
            // The key holds only a revision number for the geometry, so the vertices and indices
            // are read from the collider itself.
            const auto& m = static_cast<const MeshCollider&>(*r.collider);
            std::vector<Vector3> primitiveVertices;
            std::vector<std::uint32_t> primitiveIndices;
            const std::vector<Vector3>* vertices = &m.vertices();
            const std::vector<std::uint32_t>* indices = &m.indices();
            // With no mesh of its own the collider takes the primitive's geometry. If
            // PrimitiveMesh returns false, the pointers stay on the collider's own arrays.
            if (key.meshRevision == 0 &&
                MeshCollider::PrimitiveMesh(key.primitive, primitiveVertices, primitiveIndices)) {
                vertices = &primitiveVertices;
                indices = &primitiveIndices;
            }
            // The object's scale is baked into the vertices: level meshes rarely rescale.
            for (const Vector3& v : *vertices) {
                const Vector3 s = v * key.scale;
                r.meshVertices.insert(r.meshVertices.end(), {s.x, s.y, s.z});
            }
            const std::size_t vertexCount = vertices->size();
            // The bound drops an incomplete triangle at the end: 7 indices give two triangles.
            for (std::size_t i = 0; i + 2 < indices->size(); i += 3) {
                const std::uint32_t a = (*indices)[i], b = (*indices)[i + 1], c = (*indices)[i + 2];
                // Bullet reads vertices by these indices without checking them, so a triangle that
                // points past the buffer is skipped.
                if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
                // Mirroring scale turns triangles inside out; keep their front faces outside.
                const bool mirrored = key.scale.x * key.scale.y * key.scale.z < 0.0f;
                // Scale (-1, 1, 1) has a negative product, so triangle (0, 1, 2) is stored as (0,
                // 2, 1). Two negative axes cancel out, as they only amount to a rotation.
                r.meshIndices.insert(r.meshIndices.end(),
                                     {static_cast<int>(a), static_cast<int>(mirrored ? c : b),
                                      static_cast<int>(mirrored ? b : c)});
            }
            if (key.convex) {
                if (vertexCount == 0) break;
                // The hull copies its points and ignores the triangles, so it needs no meshArray.
                auto hull =
                    std::make_unique<btConvexHullShape>(r.meshVertices.data(), static_cast<int>(vertexCount),
                                                        static_cast<int>(3 * sizeof(btScalar)));
                hull->setMargin(HULL_MARGIN);
                r.shape = std::move(hull);
                break;
            }
            if (r.meshIndices.empty()) break;
            // The array keeps pointers into meshIndices and meshVertices instead of copying them.
            // Both live in the record for that reason and must not be resized while the shape
            // exists.
            r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(vertexCount), r.meshVertices.data(),
                static_cast<int>(3 * sizeof(btScalar)));
            // The flags ask for quantized bounds, which save memory, and for the tree to be built
            // right away.
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true, true);
            // Bullet's triangle mesh shapes are meant for static or kinematic objects, so the
            // record notes that it holds one.
            r.concave = true;
            break;
        }
    }
    // Leads from a Bullet shape back to its record. The record must therefore keep its address for
    // as long as the shape lives.
    if (r.shape) r.shape->setUserPointer(&r);
}

}  // namespace engine::detail
