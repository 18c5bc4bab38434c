// horda_picgen: draws one game picture from its recipe.
//   horda_picgen --recipe tools/picgen/recipes/ui/button.json --out assets/pictures/ui/button.png
//       --palette tools/picgen/palette.json
// The build runs it once per recipe; see README.md beside this file.

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "tools/picgen/Picture.h"

int main(int argc, char** argv) {
    CLI::App app{"Draws one Horda picture from its recipe"};
    std::string recipePath, outPath, palettePath;
    picgen::DrawContext context;
    app.add_option("--recipe", recipePath, "recipe file (JSON)")->required();
    app.add_option("--out", outPath, "PNG file to write")->required();
    app.add_option("--palette", palettePath, "the shared palette (JSON)")->required();
    app.add_option("--font", context.font, "TrueType font for lettering")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    auto palette = picgen::LoadPalette(palettePath);
    if (!palette) {
        engine::Log::Error(palette.ErrorText());
        return 1;
    }
    context.palette = palette.Value();
    auto recipe = picgen::Recipe::Load(recipePath);
    if (!recipe) {
        engine::Log::Error(recipe.ErrorText());
        return 1;
    }
    if (auto written = picgen::RenderFile(recipe.Value(), context, outPath); !written) {
        engine::Log::Error(written.ErrorText());
        return 1;
    }
    return 0;
}
