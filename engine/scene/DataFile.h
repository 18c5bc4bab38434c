#pragma once
// DataFile: reading one JSON data file named by its asset-relative path.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// A data file read and parsed, or why not. Path problems (a name that would leave the
/// assets folder, a missing file) are told apart: the file that named the path reports them.
struct DataFile {
    /// The asset-relative name, as data wrote it.
    std::string path;
    /// Where it lives on disk (valid when the name was acceptable).
    std::filesystem::path location;
    nlohmann::json value;
    /// Empty on success. For a path problem, only the reason; otherwise "<file>: /: <reason>".
    std::string error;
    bool pathProblem = false;

    bool Ok() const { return error.empty(); }

    /// Resolves the name inside AssetRoot() only.
    static DataFile Locate(std::string_view path);
    /// Locates, reads and parses (comments allowed).
    static DataFile Read(std::string_view path);
};

}  // namespace engine
