/*
 * Checks text handling without drawing: decoding UTF-8, the glyph atlas of the default font, and
 * the placing of glyphs in a box. The layout tests get an atlas for a pixel size, pass it to
 * LayoutText and compare the returned rectangles, mostly with one another, so that they do not
 * depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Font.h"

namespace engine {
namespace {

TEST(Utf8, DecodesPortugueseAndReplacesMalformedBytes) {
    // Malformed input gives U+FFFD and decoding goes on with the next byte. "\xC3(" keeps its
    // bracket, and the three bytes of a surrogate give three replacements.
    const std::pair<std::string, std::u32string> cases[] = {
        {"Ação", U"A\u00E7\u00E3o"},
        {"Você perdeu! Próxima rodada…", U"Voc\u00EA perdeu! Pr\u00F3xima rodada\u2026"},
        {"€ 5", U"\u20AC 5"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},                    // cut short at the end
        {"\xC3(", U"\uFFFD("},                    // continuation missing
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xFF", U"\uFFFD"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodeUtf8(in), out) << in;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // Default() gives null without the font; skipping here keeps the tests below from using a
        // null pointer.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, AccentedLettersHaveGlyphs) {
    const Font::Atlas& atlas = font->AtlasFor(20);
    for (char32_t c : std::u32string_view(U"ãçéêíóõúÁÇÉÓ€…"))
        EXPECT_TRUE(atlas.glyphs.count(c)) << static_cast<int>(c);
    // A character outside the atlas falls back to '?', so text never loses its place.
    EXPECT_EQ(atlas.Find(U'\u4E2D'), atlas.Find(U'?'));
    ASSERT_GT(atlas.width, 0);
    // Coverage holds one entry per atlas pixel; the cast widens the product before it is
    // multiplied.
    EXPECT_EQ(atlas.coverage.size(), static_cast<std::size_t>(atlas.width) * atlas.height);
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAndAligns) {
    const Font::Atlas& atlas = font->AtlasFor(20);
    const std::u32string text = U"Compre munição aqui";
    // At 10000 wide nothing wraps, so this gives the natural width of the line, from which the
    // narrower box is derived.
    auto one = LayoutText(atlas, text, 10000, 100, TextAnchor::UPPER_LEFT);
    ASSERT_FALSE(one.empty());
    const float width = one.back().x1 - one.front().x0;
    // Narrower than the whole line: it breaks into more lines, none wider than the box.
    auto wrapped = LayoutText(atlas, text, width * 0.6f, 100, TextAnchor::UPPER_LEFT);
    float lowest = 0, widest = 0;
    for (const PlacedGlyph& g : wrapped) {
        // y grows downward, so the largest y1 belongs to the lowest line.
        lowest = std::max(lowest, g.y1);
        widest = std::max(widest, g.x1);
    }
    EXPECT_GT(lowest, one.front().y1 + atlas.lineHeight * 0.5f);
    // Two pixels of slack, since a glyph's picture may reach slightly past its advance.
    EXPECT_LE(widest, width * 0.6f + 2.0f);
    EXPECT_EQ(wrapped.size(), one.size());  // spaces draw nothing either way

    // Centred text sits in the middle of its box both ways.
    auto centred = LayoutText(atlas, U"ok", 200, 100, TextAnchor::MIDDLE_CENTER);
    ASSERT_EQ(centred.size(), 2u);
    const float cx = (centred.front().x0 + centred.back().x1) * 0.5f;
    EXPECT_NEAR(cx, 100.0f, 3.0f);
    const float cy = (std::min(centred[0].y0, centred[1].y0) + std::max(centred[0].y1, centred[1].y1)) * 0.5f;
    EXPECT_NEAR(cy, 50.0f, atlas.lineHeight * 0.5f);
    auto right = LayoutText(atlas, U"ok", 200, 100, TextAnchor::LOWER_RIGHT);
    EXPECT_NEAR(right.back().x1, 200.0f, 3.0f);
    EXPECT_GT(right.back().y1, 80.0f);
}

TEST_F(TextLayoutTest, LineBreaksStartNewLines) {
    const Font::Atlas& atlas = font->AtlasFor(16);
    auto glyphs = LayoutText(atlas, U"A\nA", 500, 100, TextAnchor::UPPER_LEFT);
    ASSERT_EQ(glyphs.size(), 2u);
    // The same letter on both lines has the same offset from its baseline, so the difference is
    // the line height alone.
    EXPECT_NEAR(glyphs[1].y0 - glyphs[0].y0, atlas.lineHeight, 1.0f);
    EXPECT_FLOAT_EQ(glyphs[1].x0, glyphs[0].x0);
}

}  // namespace
}  // namespace engine
