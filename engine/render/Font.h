#pragma once
// Font: a TrueType font baked into glyph atlases (one per pixel size, made on first use),
// and the text layout the user interface draws with. CPU only; the renderer uploads atlases.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

/// Code points of UTF-8 text; malformed bytes become U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);

class Font {
public:
    /// One baked glyph. Offsets are from the pen position on the baseline, in pixels, y down.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    /// Every glyph of the font at one pixel size, in a one-channel coverage image.
    struct Atlas {
        int pixelSize = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;  ///< Rows from the top.
        std::map<char32_t, Glyph> glyphs;
        float ascent = 0;   ///< Above the baseline, pixels.
        float descent = 0;  ///< Below the baseline, pixels (positive).
        float lineHeight = 0;
        std::uint64_t id = 0;
        /// The glyph of `c`, or of '?' when the font lacks it.
        const Glyph* Find(char32_t c) const;
    };

    /// Reads a TrueType file.
    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& path);
    /// The game's font, DejaVu Sans (the system's copy); null when it is not installed.
    static std::shared_ptr<Font> Default();

    /// The atlas for glyphs `pixelSize` pixels tall (clamped to 4..200), baked on first use.
    const Atlas& AtlasFor(int pixelSize);

    ~Font();

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::map<int, std::unique_ptr<Atlas>> atlases;
};

/// A glyph placed by the layout: a quad in pixels from the top-left of the text's box, y down.
struct PlacedGlyph {
    char32_t codepoint = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

/// Lays `text` out in a box `width` by `height` pixels: lines break at '\n' and, with `wrap`,
/// between words that would pass the right edge; lines and the block follow `alignment`.
/// Text that overflows the box is kept (drawn past its edges).
std::vector<PlacedGlyph> LayoutText(const Font::Atlas& atlas, std::u32string_view text, float width,
                                    float height, TextAnchor alignment, bool wrap = true);

}  // namespace engine
