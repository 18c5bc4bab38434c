#pragma once
// Our mesh files: plain text, one record a line, '#' starts a comment.
//
//   hordamesh 1          first record, always: the format and its version
//   name Crate           optional
//   v  x y z             a vertex position
//   vn x y z             a normal: none at all (smooth normals are computed), or one per vertex
//   vt u v               a texture coordinate: none at all, or one per vertex
//   f  a b c [d ...]     a face of 0-based vertex indices, counter-clockwise seen from outside;
//                        more than three make a fan
//
// Errors name the file and line: "meshes/crate.mesh:12: face index 9 out of range (8 vertices)".

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Parses mesh text; `fileName` only labels the errors.
Result<Mesh> ParseMeshText(std::string_view text, std::string_view fileName);
/// Reads and parses a mesh file.
Result<Mesh> LoadMeshFile(const std::filesystem::path& path);
/// A mesh of the assets' meshes/ folder by resource name ("crate.mesh"), loaded once and shared.
Result<std::shared_ptr<const Mesh>> LoadMeshResource(std::string_view name);

}  // namespace engine
