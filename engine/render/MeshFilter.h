#pragma once
// MeshFilter: which mesh its object's MeshRenderer draws.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/MeshRef.h"

namespace engine {

/// Holds the object's mesh; shared meshes are never changed through it.
class MeshFilter final : public Component {
public:
    /// The mesh, named in data or set from code.
    MeshRef mesh;

    /// The mesh drawn, or null when none is set.
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh.mesh; }
    /// Replaces the mesh with one made in code (the name becomes the mesh's own).
    void SetMesh(std::shared_ptr<const Mesh> value);
};

}  // namespace engine
