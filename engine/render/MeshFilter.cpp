/*
 * Ties a mesh to the name that data uses for it. MeshRef::Named turns a name into a mesh, and both
 * the check and the decoding of JSON values go through it, so they accept the same names. SetMesh
 * goes the other way and takes the name from a mesh.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/MeshFile.h"

namespace engine {

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> value) {
    // The name must be read before the move on the next line empties `value`.
    mesh.name = value ? value->name : std::string();
    mesh.mesh = std::move(value);
}

Result<MeshRef> MeshRef::Named(const std::string& name) {
    if (auto primitive = Mesh::Primitive(name)) return MeshRef{name, std::move(primitive)};
    // ".mesh" is five characters, so the size test demands something before the extension.
    // Built-ins were tried first and win.
    if (name.size() > 5 && name.ends_with(".mesh")) {
        auto loaded = LoadMeshResource(name);
        if (!loaded) return Error{loaded.ErrorText()};
        return MeshRef{name, std::move(loaded).Value()};
    }
    return Error{"unknown mesh \"" + name +
                 "\" (a built-in: Cube, Sphere, Capsule, Cylinder, Plane, Quad, Ramp; or a .mesh file)"};
}

namespace detail {

// Loads the mesh in full, so a fault inside the file is reported here and not just a bad name.
bool CheckMeshName(const Json& value, CheckContext& context) {
    if (json::IsNull(value)) return true;
    if (!json::IsString(value))
        return context.Fail(std::string("expected a mesh name, got ") + json::KindName(value));
    auto made = MeshRef::Named(json::GetString(value));
    return made || context.Fail(made.ErrorText());
}

// A name that fails gives an empty reference and its error text is dropped; CheckMeshName is what
// reports it.
MeshRef DecodeMeshName(const Json& value) {
    if (json::IsNull(value)) return {};
    auto made = MeshRef::Named(json::GetString(value));
    return made ? std::move(made).Value() : MeshRef{};
}

}  // namespace detail
}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::MeshFilter, "MeshFilter", engine::Component) {
    type.Field("mesh", &engine::MeshFilter::mesh);
}
