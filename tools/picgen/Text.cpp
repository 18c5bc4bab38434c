/*
 * Loads a TrueType font through stb_truetype and lays a line of text out as one path. Font::Load
 * keeps the file's bytes together with the parsed info; Outline decodes the text into code points,
 * then moves a pen along the baseline, adding each glyph's contours at the pen's position.
 */
#include "tools/picgen/Text.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace picgen {

struct Font::Info {
    stbtt_fontinfo font;
};

// Defined here because destroying the unique_ptr needs the complete Info, which the header only
// declares.
Font::~Font() = default;

engine::Result<std::shared_ptr<Font>> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{path + ": cannot open the font"};
    std::shared_ptr<Font> font(new Font());
    // stb_truetype keeps a pointer into this data instead of copying it, so the bytes must stay
    // unchanged for as long as `info` is used.
    font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info->font, font->bytes.data(), offset))
        return engine::Error{path + ": not a TrueType font"};
    return font;
}

namespace {

// Decodes UTF-8 into code points; malformed bytes stand for themselves.
std::vector<int> CodePoints(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes and the payload bits: for C3 A9,
        // one extra byte and 3 from the lead, then (3 << 6) | 0x29 = 0xE9, "é".
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        int cp = extra == 0 ? c : c & (0x3F >> extra);
        // A sequence cut off by the end of the text is taken as a single byte, so the loop below
        // can't read past the end.
        if (i + extra >= text.size()) {
            extra = 0;
            cp = c;
        }
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

}  // namespace

Path Font::Outline(const std::string& text, double size, double spacing, double& advance) const {
    const stbtt_fontinfo* f = &info->font;
    const double scale = stbtt_ScaleForPixelHeight(f, static_cast<float>(size));
    Path path;
    double pen = 0;
    const auto points = CodePoints(text);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int glyph = stbtt_FindGlyphIndex(f, points[i]);
        stbtt_vertex* vertices = nullptr;
        const int count = stbtt_GetGlyphShape(f, glyph, &vertices);
        // Font units have y up; the picture has y down.
        auto at = [&](double x, double y) { return Vec2{pen + x * scale, -y * scale}; };
        Contour contour;
        Vec2 last;
        for (int v = 0; v < count; ++v) {
            const stbtt_vertex& s = vertices[v];
            const Vec2 p = at(s.x, s.y);
            if (s.type == STBTT_vmove) {
                // A move starts a new contour, so the one collected so far is handed over first;
                // the last one has no move after it and is added behind the loop.
                path.Add(std::move(contour));
                contour = {p};
            } else if (s.type == STBTT_vline) {
                contour.push_back(p);
            } else {
                // Curves in small even steps: the letters are at most a few hundred pixels.
                constexpr int STEPS = 16;
                const Vec2 c0 = at(s.cx, s.cy), c1 = at(s.cx1, s.cy1);
                // Starts at 1 because the curve's start, `last`, is already in the contour.
                for (int k = 1; k <= STEPS; ++k) {
                    const double t = static_cast<double>(k) / STEPS, u = 1 - t;
                    if (s.type == STBTT_vcurve)
                        contour.push_back(last * (u * u) + c0 * (2 * u * t) + p * (t * t));
                    else
                        contour.push_back(last * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) +
                                          p * (t * t * t));
                }
            }
            last = p;
        }
        path.Add(std::move(contour));
        stbtt_FreeShape(f, vertices);
        int width = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(f, glyph, &width, &bearing);
        pen += width * scale;
        // Kerning and spacing apply between letters only: three letters with spacing 2 gain 4
        // pixels, and `advance` has no gap at its end.
        if (i + 1 < points.size()) {
            pen += stbtt_GetGlyphKernAdvance(f, glyph, stbtt_FindGlyphIndex(f, points[i + 1])) * scale;
            pen += spacing;
        }
    }
    advance = pen;
    return path;
}

}  // namespace picgen
