#pragma once
// Colours and fills. Colours are straight (not premultiplied) sRGB with alpha in [0, 1].

#include <map>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/picgen/Fields.h"
#include "tools/picgen/Geometry.h"

namespace picgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

/// Named colours shared by every recipe ("$blood"), so the whole set keeps one palette.
using Palette = std::map<std::string, Color>;

/// Parses "#rrggbb", "#rrggbbaa", "$name" or "$name@alpha" (the palette colour with its
/// alpha multiplied); the error text says what is wrong.
engine::Result<Color> ParseColor(const std::string& text, const Palette& palette);
/// Reads the palette file: {"colors": {"name": "#rrggbb", ...}}.
engine::Result<Palette> LoadPalette(const std::string& path);

/// A fill: one colour, or a linear or radial gradient through colour stops.
class Paint {
public:
    enum class Kind { solid, linear, radial };

    Paint() = default;
    explicit Paint(Color color) : kind(Kind::solid), color(color) {}

    /// Reads the paint under `key`: a colour text, or {"type": "linear", "from", "to",
    /// "stops"} / {"type": "radial", "center", "radius", "stops"}. Absent: `fallback`.
    static Paint Read(const Fields& fields, std::string_view key, const Palette& palette, Color fallback);

    /// The colour at picture point `p`.
    Color At(Vec2 p) const;
    /// Moves the gradient's geometry with the shape it fills.
    void Transform(const Affine& map);
    /// Multiplies every alpha by `opacity`.
    void Fade(float opacity);

private:
    Kind kind = Kind::solid;
    Color color;
    Vec2 from, to;  // linear: from-to; radial: centre and a point on the rim
    std::vector<std::pair<float, Color>> stops;
};

/// Reads a colour text under `key` of `fields`; absent: `fallback`.
Color ReadColor(const Fields& fields, std::string_view key, const Palette& palette, Color fallback);

}  // namespace picgen
