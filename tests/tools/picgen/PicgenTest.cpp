// The picture generator and the game's recipes: every picture the game loads must exist,
// decode as RGBA at its size, and come out the same on every build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "tools/picgen/Picture.h"
#include "tools/picgen/Raster.h"

namespace {

namespace fs = std::filesystem;
using picgen::DrawContext;
using picgen::Recipe;

const fs::path RECIPES = HORDA_PICTURE_RECIPES_DIR;
const fs::path PICTURES = HORDA_PICTURES_DIR;

// Pictures the HUD, menus and touch controls are built from, with the sizes they are drawn for.
struct Expected {
    // Path below the recipe or picture folder, with forward slashes and no extension, the form
    // that Under returns.
    std::string name;
    int width, height;
};
const std::vector<Expected> GAME_PICTURES = {
    {"weapons/pistol_icon", 256, 128},
    {"weapons/assault_icon", 256, 128},
    {"weapons/bazooka_icon", 256, 128},
    {"weapons/laser_icon", 256, 128},
    {"weapons/poison_icon", 256, 128},
    {"weapons/chinelo_icon", 256, 128},
    {"ui/logo", 1024, 256},
    {"ui/vignette", 512, 512},
    {"ui/slot_empty", 128, 128},
    {"ui/slot_select", 128, 128},
    {"ui/crosshair", 32, 32},
    {"ui/health_bar_bg", 512, 48},
    {"ui/health_bar_fill", 512, 48},
    {"ui/stamina_bar_bg", 512, 32},
    {"ui/stamina_bar_fill", 512, 32},
    {"ui/button", 256, 96},
    {"ui/panel", 512, 512},
    {"ui/money", 128, 128},
    {"ui/ammo", 128, 128},
    {"ui/stick_base", 256, 256},
    {"ui/stick_knob", 128, 128},
    {"ui/button_shoot", 192, 192},
    {"ui/button_jump", 192, 192},
    {"ui/button_reload", 192, 192},
};

// The palette is loaded once, on the first call, and each caller gets a copy. If loading fails,
// the failure is recorded in whichever test called first and later tests run with an empty
// palette.
DrawContext Context() {
    static const DrawContext context = [] {
        DrawContext c;
        auto palette = picgen::LoadPalette(HORDA_PICTURE_PALETTE);
        EXPECT_TRUE(palette) << palette.ErrorText();
        if (palette) c.palette = palette.Value();
        c.font = HORDA_PICTURE_FONT;
        return c;
    }();
    return context;
}

// Collects the paths below the root without extension, as in "ui/logo". generic_string writes
// forward slashes on any platform, so the names match those in GAME_PICTURES and in the game's
// data.
std::set<std::string> Under(const fs::path& root, const std::string& extension) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        auto relative = fs::relative(entry.path(), root).replace_extension().generic_string();
        names.insert(relative);
    }
    return names;
}

struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> rgba;
    unsigned char Alpha(int x, int y) const {
        // Four bytes a pixel, row after row, alpha last. In a picture 256 wide, (2, 1) is pixel
        // 258, so its alpha is byte 1035. The cast comes first so that the product is computed in
        // size_t. Coordinates are not checked.
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};

// The last argument makes stb_image deliver four channels whatever the file holds, while
// `channels` reports the file's own count. That is why a test can still tell a true RGBA file from
// one that was widened.
Decoded Decode(const std::vector<unsigned char>& bytes) {
    Decoded d;
    unsigned char* p = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &d.width,
                                             &d.height, &d.channels, 4);
    // A null result leaves rgba empty, which is how callers see a failed decode. The buffer
    // belongs to stb_image and is freed once its bytes are copied.
    if (p) {
        d.rgba.assign(p, p + static_cast<std::size_t>(d.width) * d.height * 4);
        stbi_image_free(p);
    }
    return d;
}

// A file that cannot be opened gives an empty vector, not an error; it then shows up as a failed
// comparison or a failed decode.
std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For recipes that are meant to be valid. A failure is recorded and an empty recipe returned,
// since ASSERT cannot be used in a function that returns a value.
Recipe Parsed(const std::string& text) {
    auto recipe = Recipe::Parse(text, "test.json");
    EXPECT_TRUE(recipe) << recipe.ErrorText();
    return recipe ? recipe.Value() : Recipe{};
}

// Every name the game's data loads a picture by: image sprites (without ".png") and gun icons.
std::set<std::string> NamesInData() {
    std::set<std::string> names;
    // Searches the raw text instead of parsing the JSON, so the two keys are found at any depth.
    // The second group is the value; it needs at least one character, so an empty name is not
    // matched.
    const std::regex field("\"(sprite|inventoryIcon)\"\\s*:\\s*\"([^\"]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(HORDA_SOURCE_DIR) / "assets")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The text must be a named string: the regex iterators point into it during the whole loop
        // and would dangle on a temporary.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), field), end; it != end; ++it) {
            std::string name = (*it)[2];
            // Sprites and icons end up in one form: "ui/logo.png" is cut to "ui/logo", and a name
            // without the ending stays as it is.
            if (name.ends_with(".png")) name.resize(name.size() - 4);
            if (!name.empty()) names.insert(name);
        }
    }
    return names;
}

// The first comparison fails both for a recipe without a picture and for a picture left behind by
// a deleted recipe. The loops after it check one way only: each listed or loaded name needs a
// recipe, but a recipe may exist that neither mentions.
TEST(PictureSet, RecipesAreExactlyThePicturesTheBuildMakes) {
    const auto recipes = Under(RECIPES, ".json");
    EXPECT_EQ(recipes, Under(PICTURES, ".png"));
    for (const auto& expected : GAME_PICTURES) EXPECT_TRUE(recipes.contains(expected.name)) << expected.name;
    for (const auto& name : NamesInData()) EXPECT_TRUE(recipes.contains(name)) << "the data loads " << name;
}

TEST(PictureSet, EveryRecipeDrawsTheBuiltPictureAgainByteForByte) {
    for (const auto& name : Under(RECIPES, ".json")) {
        SCOPED_TRACE(name);
        auto recipe = Recipe::Load(RECIPES / (name + ".json"));
        ASSERT_TRUE(recipe) << recipe.ErrorText();
        auto first = picgen::Render(recipe.Value(), Context());
        ASSERT_TRUE(first) << first.ErrorText();
        // Drawing twice separates two faults: if the renders differ, drawing is not repeatable; if
        // they agree but differ from the file, the file was built from something else.
        auto second = picgen::Render(recipe.Value(), Context());
        ASSERT_TRUE(second);
        EXPECT_EQ(first.Value(), second.Value());
        EXPECT_EQ(first.Value(), ReadBytes(PICTURES / (name + ".png"))) << "the built picture is stale";
    }
}

TEST(PictureSet, BuiltPicturesDecodeAsRgbaAtTheirSize) {
    for (const auto& expected : GAME_PICTURES) {
        SCOPED_TRACE(expected.name);
        const Decoded d = Decode(ReadBytes(PICTURES / (expected.name + ".png")));
        ASSERT_FALSE(d.rgba.empty());
        EXPECT_EQ(d.width, expected.width);
        EXPECT_EQ(d.height, expected.height);
        EXPECT_EQ(d.channels, 4);
        std::size_t drawn = 0;
        // Counts pixels with any alpha at all. More than a fiftieth of the picture must be
        // touched: for the logo, 1024 by 256, that is over 5242 pixels.
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) drawn += d.Alpha(x, y) > 0;
        EXPECT_GT(drawn, static_cast<std::size_t>(d.width) * d.height / 50) << "nearly empty";
    }
}

TEST(PictureSet, GunIconsAreOutlinedSilhouettesOnClearGround) {
    for (const auto& expected : GAME_PICTURES) {
        if (!expected.name.starts_with("weapons/")) continue;
        SCOPED_TRACE(expected.name);
        const Decoded d = Decode(ReadBytes(PICTURES / (expected.name + ".png")));
        // Also stops a picture that failed to decode: its width is 0, and the pixel reads below
        // would run outside an empty buffer.
        ASSERT_EQ(d.width, 256);
        // One loop covers a 6 by 6 block in all four corners by mirroring x and y; each pixel
        // there must be fully clear.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(d.Alpha(x, y), 0);
                EXPECT_EQ(d.Alpha(d.width - 1 - x, y), 0);
                EXPECT_EQ(d.Alpha(x, d.height - 1 - y), 0);
                EXPECT_EQ(d.Alpha(d.width - 1 - x, d.height - 1 - y), 0);
            }
        // A solid body of a fair size, and a rim lighter than the body it frames.
        std::size_t opaque = 0;
        double rim = 0, body = 0;
        int rimCount = 0, bodyCount = 0;
        for (int y = 1; y + 1 < d.height; ++y)
            for (int x = 1; x + 1 < d.width; ++x) {
                const unsigned char* p = &d.rgba[(static_cast<std::size_t>(y) * d.width + x) * 4];
                // Soft edges and shadow are skipped, so just solid pixels count towards the size
                // and the two brightness averages.
                if (p[3] < 255) continue;
                ++opaque;
                const double luma = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
                // The soft shadow around the icon is never this opaque.
                bool nearClear = false;
                // Looks up to three pixels along the row and the column, not diagonally. If any of
                // them has alpha below 200 the pixel lies near the outline and counts as rim,
                // otherwise as body. Clamping keeps the reads inside the picture.
                for (int k = -3; k <= 3 && !nearClear; ++k) {
                    const int sx = std::clamp(x + k, 0, d.width - 1), sy = std::clamp(y + k, 0, d.height - 1);
                    nearClear = d.Alpha(sx, y) < 200 || d.Alpha(x, sy) < 200;
                }
                if (nearClear) {
                    rim += luma;
                    ++rimCount;
                } else {
                    body += luma;
                    ++bodyCount;
                }
            }
        // An eighth of the picture, 4096 pixels.
        EXPECT_GT(opaque, 256u * 128u / 8u);
        // Both counts must be above zero before the averages are taken, as each is used as a
        // divisor.
        ASSERT_GT(rimCount, 0);
        ASSERT_GT(bodyCount, 0);
        // Mean brightness on a scale of 0 to 255; the rim has to lead by more than 60.
        EXPECT_GT(rim / rimCount, body / bodyCount + 60);
    }
}

// Area drawn by one shape, in pixels (sum of alpha), against its geometric area.
TEST(PictureShapes, CoverTheirAreaWithSoftEdges) {
    struct Case {
        const char* shape;
        double area;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {R"({"type": "rect", "rect": [10.5, 20.25, 60, 30], "fill": "#ffffff"})", 60 * 30},
        {R"({"type": "rect", "rect": [10, 10, 80, 60], "radius": 12, "fill": "#ffffff"})",
         80 * 60 - (4 - pi) * 144},
        {R"({"type": "circle", "center": [50, 50], "radius": 30.3, "fill": "#ffffff"})", pi * 30.3 * 30.3},
        {R"({"type": "circle", "center": [50, 50], "radii": [40, 20], "fill": "#ffffff"})", pi * 40 * 20},
        {R"({"type": "ring", "center": [50, 50], "radius": 40, "width": 10, "fill": "#ffffff"})",
         pi * (1600 - 900)},
        {R"({"type": "line", "points": [[10.5, 50.3], [90.5, 50.3]], "width": 8, "cap": "butt", "fill": "#ffffff"})",
         80 * 8},
        {R"({"type": "line", "points": [[10, 50], [90, 50]], "width": 8, "fill": "#ffffff"})",
         80 * 8 + pi * 16},
        {R"({"type": "polygon", "points": [[10, 10], [90, 10], [10, 90]], "fill": "#ffffff"})",
         80 * 80 / 2.0},
        {R"({"type": "rect", "rect": [20, 20, 60, 60], "stroke": {"width": 4, "paint": "#ffffff"}})",
         64 * 64 - 56 * 56 + (pi - 4) * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const Recipe recipe =
            Parsed(std::string(R"({"name": "t", "width": 100, "height": 100, "draw": [)") + c.shape + "]}");
        auto image = picgen::Draw(recipe, Context());
        ASSERT_TRUE(image) << image.ErrorText();
        double sum = 0;
        bool soft = false;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const float a = image.Value().Alpha(x, y);
                // A pixel covered by a quarter adds 0.25, so the sum approximates the true area
                // even where edges fall between pixels.
                sum += a;
                soft |= a > 0.05f && a < 0.95f;
            }
        // One percent plus two pixels: the butt-ended line of area 640 may be off by 8.4. The
        // fixed part keeps small shapes from failing on rounding.
        EXPECT_NEAR(sum, c.area, c.area * 0.01 + 2);
        EXPECT_TRUE(soft) << "edges should be anti-aliased";
    }
}

TEST(PictureShapes, EraseCutsAndAtopKeepsToWhatIsDrawn) {
    // The order of the list matters: red fills x 0 to 20, blue from x = 10 is held to the red
    // already there, and the erase then clears x 0 to 5. Each probe below sits inside one of the
    // resulting strips.
    const Recipe recipe = Parsed(R"({"name": "t", "width": 40, "height": 20, "draw": [
        {"type": "rect", "rect": [0, 0, 20, 20], "fill": "#ff0000"},
        {"type": "rect", "rect": [10, 0, 30, 20], "fill": "#0000ff", "blend": "atop"},
        {"type": "rect", "rect": [0, 0, 5, 20], "fill": "#000000", "blend": "erase"}]})");
    auto image = picgen::Draw(recipe, Context());
    ASSERT_TRUE(image) << image.ErrorText();
    // Points at the four floats of a pixel; the 40 is the recipe's width and has to change with
    // it.
    auto px = [&](int x, int y) { return &image.Value().rgba[(static_cast<std::size_t>(y) * 40 + x) * 4]; };
    EXPECT_FLOAT_EQ(px(2, 10)[3], 0.f);   // erased
    EXPECT_FLOAT_EQ(px(7, 10)[0], 1.f);   // red left alone
    EXPECT_FLOAT_EQ(px(15, 10)[2], 1.f);  // blue over red
    EXPECT_FLOAT_EQ(px(30, 10)[3], 0.f);  // blue kept off the empty ground
}

TEST(PictureRecipes, AFaultNamesTheFileAndTheKey) {
    struct Case {
        const char* text;
        // The start of the message, not just a part of it: the file, then the path of keys down to
        // the fault, as in draw[0].draw[0] for a shape inside a group.
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "t", "width": 0, "height": 8})", "bad.json.width"},
        {R"({"width": 8, "height": 8})", "bad.json.name"},
        {R"({"name": "t", "width": 8, "height": 8, "drwa": []})", "bad.json.drwa: unknown key"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "blob", "fill": "#fff"}]})",
         "bad.json.draw[0].type"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "rect", "rect": [0, 0, 4], "fill": "#ffffff"}]})",
         "bad.json.draw[0].rect: expected a list of 4 numbers"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "circle", "center": [4, 4], "radius": 2, "fill": "#ggg000"}]})",
         "bad.json.draw[0].fill"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "circle", "center": [4, 4], "radius": 2, "fill": "$nothing"}]})",
         "bad.json.draw[0].fill: \"nothing\" is not a palette colour"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "group", "outline": {"width": 2, "colour": "#ffffff"}}]})",
         "bad.json.draw[0].outline.colour: unknown key"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "group", "draw": [{"type": "ring", "center": [4, 4], "radius": -1, "fill": "#ffffff"}]}]})",
         "bad.json.draw[0].draw[0].radius: must be within"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "rect", "rect": [0, 0, 4, 4]}]})",
         "bad.json.draw[0].fill: nothing to draw"},
        {R"({"name": "t", "width": 8, "height": 8, "draw": [{"type": "rect", "rect": [0, 0, 4, 4],
            "fill": {"type": "linear", "from": [0, 0], "to": [0, 4], "stops": [[0, "#ffffff"]]}}]})",
         "bad.json.draw[0].fill.stops"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto recipe = Recipe::Parse(c.text, "bad.json");
        std::string error = recipe ? "" : recipe.ErrorText();
        // Some faults may pass the parser and surface when the shapes are drawn. A recipe that
        // parses must therefore fail in Draw, and whichever message results is held to the same
        // expectation.
        if (recipe) {
            auto image = picgen::Draw(recipe.Value(), Context());
            ASSERT_FALSE(image);
            error = image.ErrorText();
        }
        EXPECT_TRUE(error.starts_with(c.expected)) << error;
    }
}

TEST(PictureRecipes, TheNameMustMatchTheFilesPath) {
    const fs::path dir = fs::temp_directory_path() / "horda_picgen_test" / "ui";
    fs::create_directories(dir);
    // The stream is a temporary, so it is closed and its text written out at the end of the
    // statement, before Load reads the file.
    std::ofstream(dir / "knob.json") << R"({"name": "ui/knob2", "width": 4, "height": 4})";
    auto recipe = Recipe::Load(dir / "knob.json");
    ASSERT_FALSE(recipe);
    EXPECT_NE(recipe.ErrorText().find("knob.json.name"), std::string::npos) << recipe.ErrorText();
    // Opening the file again replaces its content. The matching name must now load, which shows
    // that the first refusal was due to the name alone.
    std::ofstream(dir / "knob.json") << R"({"name": "ui/knob", "width": 4, "height": 4})";
    EXPECT_TRUE(Recipe::Load(dir / "knob.json"));
    // Removes horda_picgen_test, the parent folder, and with it the ui folder made above.
    fs::remove_all(dir.parent_path());
}

}  // namespace
