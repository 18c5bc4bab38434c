#pragma once
// NavMeshCache: built navigation meshes kept on disk, one file per input hash, so a level
// whose geometry and settings did not change loads its mesh instead of rebuilding it.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// Reads and writes cached navigation mesh data. Files carry their hash, size and a
/// checksum, so a truncated or altered file is refused instead of reaching the mesh.
class NavMeshCache {
public:
    /// The file that holds the mesh for `hash` inside `folder` (16 hex digits, ".navmesh").
    static std::filesystem::path FileFor(const std::filesystem::path& folder, std::uint64_t hash);

    /// The data stored for `hash` in `file`; an error naming the file when it is missing,
    /// unreadable, for another hash, or fails its checksum.
    static Result<std::vector<std::uint8_t>> Load(const std::filesystem::path& file, std::uint64_t hash);

    /// Writes `data` for `hash` to `file`, creating folders; a reader never sees half a file
    /// (it is written beside and renamed into place).
    static Status Save(const std::filesystem::path& file, std::uint64_t hash,
                       const std::vector<std::uint8_t>& data);
};

}  // namespace engine
