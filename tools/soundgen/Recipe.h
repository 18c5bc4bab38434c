#pragma once
// One clip's recipe: which sound it is, which generator makes it, with what settings and seed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace soundgen {

/// A parsed recipe file: {"name": ..., "kind": ..., "seed": ..., "params": {...}}.
struct Recipe {
    std::string name;        ///< the game's resource name; the clip is written as "<name>.wav"
    std::string kind;        ///< which generator makes it
    std::uint64_t seed = 0;  ///< every random draw of the clip derives from it
    nlohmann::json params;   ///< the generator's settings (an object, or null for defaults)
    std::string source;      ///< where it came from, for error texts

    /// Parses recipe text; `source` names it in error texts.
    static engine::Result<Recipe> Parse(std::string_view text, std::string source);
    /// Reads and parses the recipe file at `path`.
    static engine::Result<Recipe> Load(const std::filesystem::path& path);
};

}  // namespace soundgen
