#pragma once
// Lettering: glyph outlines of a TrueType font turned into paths, so text is filled,
// outlined and shadowed like any other shape.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/picgen/Geometry.h"

namespace picgen {

/// A loaded font file.
class Font {
public:
    /// Reads the font at `path`.
    static engine::Result<std::shared_ptr<Font>> Load(const std::string& path);

    /// The outline of `text` (UTF-8; Latin-1 letters) at `size` pixels from ascender to
    /// descender, its baseline starting at the origin; `spacing` pixels added between
    /// letters. `advance` receives the width the text takes.
    Path Outline(const std::string& text, double size, double spacing, double& advance) const;

    ~Font();

private:
    Font() = default;
    std::vector<unsigned char> bytes;
    struct Info;
    std::unique_ptr<Info> info;
};

}  // namespace picgen
