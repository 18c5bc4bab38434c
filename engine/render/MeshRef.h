#pragma once
// MeshRef: a mesh named in data, either a built-in primitive ("Cube", "Sphere", "Capsule",
// "Cylinder", "Plane", "Quad", "Ramp") or a mesh file of the meshes/ folder ("crate.mesh").
// Checking a scene loads the file, so a broken mesh refuses the scene with its own error.

#include <memory>
#include <string>

#include "engine/reflect/Codec.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A shared, read-only mesh and the name it came from.
struct MeshRef {
    std::string name;
    std::shared_ptr<const Mesh> mesh;

    /// The built-in or file mesh of `name`, or the error text.
    static Result<MeshRef> Named(const std::string& name);
};

namespace detail {
bool CheckMeshName(const Json& value, CheckContext& context);
MeshRef DecodeMeshName(const Json& value);
}  // namespace detail

/// In data: the mesh's name, or null for none.
template <>
struct Codec<MeshRef> {
    static bool Check(const Json& value, CheckContext& context) {
        return detail::CheckMeshName(value, context);
    }
    static void Decode(const Json& value, MeshRef& out, BuildContext&) {
        out = detail::DecodeMeshName(value);
    }
    static void Copy(const MeshRef& from, MeshRef& to, CloneContext&) { to = from; }
};

}  // namespace engine
