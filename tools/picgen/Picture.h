#pragma once
// One picture's recipe and its drawing. A recipe is a list of shapes and groups drawn in
// order onto a transparent canvas; see README.md beside this file for the format.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "tools/picgen/Image.h"
#include "tools/picgen/Paint.h"

namespace picgen {

/// The default lettering font: the only one the game's pictures use.
inline constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// A parsed recipe file: {"name", "width", "height", ...drawing}.
struct Recipe {
    std::string name;  ///< the picture's name under the pictures folder, without ".png"
    int width = 0, height = 0;
    nlohmann::json json;  ///< the whole recipe, read again while drawing
    std::string source;   ///< where it came from, for error texts

    /// Parses recipe text; `source` names it in error texts.
    static engine::Result<Recipe> Parse(std::string_view text, std::string source);
    /// Reads and parses the recipe at `path`; its name must match the path's end
    /// ("ui/button" for ".../ui/button.json").
    static engine::Result<Recipe> Load(const std::filesystem::path& path);
};

/// What drawing needs besides the recipe.
struct DrawContext {
    Palette palette;
    std::string font = DEFAULT_FONT;
};

/// Draws `recipe`; an error names the file and the key at fault.
engine::Result<Image> Draw(const Recipe& recipe, const DrawContext& context);
/// The PNG bytes of `recipe`.
engine::Result<std::vector<std::uint8_t>> Render(const Recipe& recipe, const DrawContext& context);
/// Renders `recipe` into the PNG file `out` (written whole or not at all).
engine::Status RenderFile(const Recipe& recipe, const DrawContext& context, const std::string& out);

}  // namespace picgen
