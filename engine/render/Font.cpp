/*
 * Decodes UTF-8, bakes a font's glyphs into a coverage image per pixel size, and places text as
 * textured quads. AtlasFor does the baking and keeps the result; LayoutText needs only that atlas,
 * breaking the text into measured lines first and then walking a pen along each. Measuring and
 * placing both look glyphs up through Atlas::Find, so a replaced character takes the same room in
 * both.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>

namespace engine {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// gives 3, then 3 * 64 + 0x29 = 0xE9. After a failure only one byte is skipped, so decoding picks
// up again at the next valid lead byte.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, so they are refused and
        // yield two replacement characters.
        if (ok && (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

struct Font::Impl {
    // info points into these bytes, so they must stay alive and unmoved as long as it is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path.string() + ": cannot open the font"};
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Font> font(new Font());
    font->impl = std::make_unique<Impl>();
    // The bytes move to their final home before stb_truetype takes pointers into them.
    font->impl->data = std::move(bytes);
    const int offset = stbtt_GetFontOffsetForIndex(font->impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl->info, font->impl->data.data(), offset))
        return Error{path.string() + ": not a TrueType font"};
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::mutex lock;
    static std::shared_ptr<Font> font;
    static bool tried = false;
    std::scoped_lock guard(lock);
    if (!tried) {
        // Set before loading, so a missing font is looked for once and later calls return null
        // without touching the disk.
        tried = true;
        for (const char* path :
             {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
            if (auto loaded = Load(path)) {
                font = std::move(loaded).Value();
                break;
            }
        }
    }
    return font;
}

const Font::Glyph* Font::Atlas::Find(char32_t c) const {
    if (auto it = glyphs.find(c); it != glyphs.end()) return &it->second;
    if (auto it = glyphs.find(U'?'); it != glyphs.end()) return &it->second;
    return nullptr;
}

const Font::Atlas& Font::AtlasFor(int pixelSize) {
    // Clamping comes before the lookup, so sizes 1 and 4 share one atlas.
    pixelSize = std::clamp(pixelSize, 4, 200);
    if (auto it = atlases.find(pixelSize); it != atlases.end()) return *it->second;

    // Latin-1 and Latin Extended-A cover Portuguese and its neighbours; the rest are the
    // punctuation marks typed text tends to carry.
    std::vector<int> codepoints;
    for (int c = 32; c < 127; ++c) codepoints.push_back(c);
    for (int c = 160; c < 384; ++c) codepoints.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0xFFFD})
        codepoints.push_back(c);

    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = pixelSize;
    // The counter is shared by all fonts, so two atlases never carry the same id, even at equal
    // pixel sizes.
    static std::atomic<std::uint64_t> nextId{1};
    atlas->id = nextId++;
    const float scale = stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    // The font gives descent as a negative number below the baseline; the sign is flipped here,
    // while lineHeight subtracts the raw value and so adds it.
    atlas->descent = -static_cast<float>(descent) * scale;
    atlas->lineHeight = static_cast<float>(ascent - descent + gap) * scale;

    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = static_cast<float>(pixelSize);
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();

    int side = 128;
    // A first guess from half the summed glyph cells. For 329 characters at 20 pixels that is 329
    // * 22 * 22 / 2 = 79618, so 256 squared is too small and the side becomes 512.
    while (side * side < static_cast<int>(codepoints.size()) * (pixelSize + 2) * (pixelSize + 2) / 2)
        side *= 2;
    // Doubles the side and packs again from a blank image until everything fits, giving up at 8192
    // with whatever was placed. The one pixel of padding keeps neighbouring glyphs from bleeding
    // into each other when filtered.
    for (;; side *= 2) {
        atlas->width = atlas->height = side;
        atlas->coverage.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas->coverage.data(), side, side, 0, 1, nullptr)) break;
        const int ok = stbtt_PackFontRanges(&pack, impl->data.data(), 0, &range, 1);
        stbtt_PackEnd(&pack);
        if (ok || side >= 8192) break;
    }

    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // Index 0 means the font lacks the character. Leaving it out of the map lets Find fall
        // back to '?'.
        if (stbtt_FindGlyphIndex(&impl->info, codepoints[i]) == 0) continue;
        Glyph g;
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.u0 = static_cast<float>(p.x0) / static_cast<float>(atlas->width);
        g.v0 = static_cast<float>(p.y0) / static_cast<float>(atlas->height);
        g.u1 = static_cast<float>(p.x1) / static_cast<float>(atlas->width);
        g.v1 = static_cast<float>(p.y1) / static_cast<float>(atlas->height);
        g.advance = p.xadvance;
        atlas->glyphs.emplace(static_cast<char32_t>(codepoints[i]), g);
    }
    // Taken before the pointer is moved from. The map owns atlases by pointer, so this reference
    // survives later insertions.
    const Atlas& ref = *atlas;
    atlases.emplace(pixelSize, std::move(atlas));
    return ref;
}

namespace {

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last character drawn
    float width = 0;
};

float Advance(const Font::Atlas& atlas, char32_t c) {
    const Font::Glyph* g = atlas.Find(c);
    return g ? g->advance : 0.0f;
}

// Greedy line breaking: each line takes characters until one passes the edge, then is cut back to
// its last space. With 10-pixel glyphs and width 35, "ab cd" overflows at 'c' (40), so it is cut
// at the space into "ab" and "cd", each 20 wide.
std::vector<Line> BreakLines(const Font::Atlas& atlas, std::u32string_view text, float width, bool wrap) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // The bound includes text.size(), so a final '\n' still yields an empty last line.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        // Break this paragraph into lines that fit.
        std::size_t lineStart = start;
        while (true) {
            float x = 0;
            std::size_t lastSpace = std::u32string_view::npos;
            std::size_t i = lineStart;
            for (; i < end; ++i) {
                const float adv = Advance(atlas, text[i]);
                if (text[i] == U' ') lastSpace = i;
                // A line's first character is never refused, so a box narrower than one glyph
                // still makes progress. Spaces may hang past the edge, and the half pixel absorbs
                // rounding.
                if (wrap && width > 0 && x + adv > width + 0.5f && i > lineStart && text[i] != U' ') break;
                x += adv;
            }
            if (i >= end) {
                lines.push_back({lineStart, end, x});
                break;
            }
            // Break at the last space when there is one; a single long word breaks where it overflows.
            std::size_t cut = lastSpace != std::u32string_view::npos && lastSpace > lineStart ? lastSpace : i;
            // Measured again because x also counted the characters after the cut.
            float w = 0;
            for (std::size_t k = lineStart; k < cut; ++k) w += Advance(atlas, text[k]);
            lines.push_back({lineStart, cut, w});
            lineStart = cut;
            while (lineStart < end && text[lineStart] == U' ') ++lineStart;
            if (lineStart >= end) break;
        }
        start = end + 1;
    }
    // Trailing spaces take no room where alignment is concerned.
    for (Line& line : lines)
        while (line.end > line.begin && text[line.end - 1] == U' ') {
            line.width -= Advance(atlas, U' ');
            --line.end;
        }
    return lines;
}

}  // namespace

std::vector<PlacedGlyph> LayoutText(const Font::Atlas& atlas, std::u32string_view text, float width,
                                    float height, TextAnchor alignment, bool wrap) {
    std::vector<PlacedGlyph> out;
    if (text.empty()) return out;
    const std::vector<Line> lines = BreakLines(atlas, text, width, wrap);
    const int a = static_cast<int>(alignment);
    // The anchor's value is read as row * 3 + column: 5 gives column 2 (right) and row 1 (middle).
    const int horizontal = a % 3;  // left, centre, right
    const int vertical = a / 3;    // upper, middle, lower
    const float blockHeight = atlas.lineHeight * static_cast<float>(lines.size());
    // top goes negative when a centred or lower block is taller than the box: a 50-pixel block
    // centred in 30 starts at -10.
    float top = 0;
    if (vertical == 1)
        top = (height - blockHeight) * 0.5f;
    else if (vertical == 2)
        top = height - blockHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = 0;
        if (horizontal == 1)
            x = (width - line.width) * 0.5f;
        else if (horizontal == 2)
            x = width - line.width;
        // Each line starts on a whole pixel, as does its baseline; fractional advances may still
        // place later glyphs between pixels.
        x = std::round(x);
        const float baseline = std::round(top + atlas.lineHeight * static_cast<float>(l) + atlas.ascent);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph* g = atlas.Find(text[i]);
            if (!g) continue;
            // Glyphs without ink, such as the space, move the pen but make no quad.
            if (g->x1 > g->x0 && g->y1 > g->y0)
                out.push_back({text[i], x + g->x0, baseline + g->y0, x + g->x1, baseline + g->y1, g->u0,
                               g->v0, g->u1, g->v1});
            x += g->advance;
        }
    }
    return out;
}

}  // namespace engine
