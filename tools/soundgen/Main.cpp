// horda_soundgen: writes one game sound from its recipe.
//   horda_soundgen --recipe "tools/soundgen/recipes/step-1.json" --out "assets/sounds/step-1.wav"
// The build runs it once per recipe; see README.md beside this file.

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "tools/soundgen/SoundGenerator.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesises one Horda sound clip from its recipe"};
    std::string recipePath, outPath;
    soundgen::GenerateOptions options;
    app.add_option("--recipe", recipePath, "recipe file (JSON)")->required();
    app.add_option("--out", outPath, "WAV file to write")->required();
    app.add_option("--espeak", options.espeak, "speech synthesiser to run for spoken lines")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    auto recipe = soundgen::Recipe::Load(recipePath);
    if (!recipe) {
        engine::Log::Error(recipe.ErrorText());
        return 1;
    }
    if (auto written = soundgen::GenerateFile(recipe.Value(), options, outPath); !written) {
        engine::Log::Error(written.ErrorText());
        return 1;
    }
    return 0;
}
