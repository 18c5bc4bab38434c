#pragma once
// From recipe to finished clip: picks the generator for the recipe's kind, runs it, checks
// the parameters and finishes the sound.

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "tools/soundgen/GenerateOptions.h"
#include "tools/soundgen/Recipe.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

/// The finished clip for `recipe` at SAMPLE_RATE. Errors start with the recipe's source and
/// name the offending parameter. The same recipe and seed always give the same samples.
engine::Result<Signal> Generate(const Recipe& recipe, const GenerateOptions& options);

/// Generates `recipe` and writes it to `path` as a 16-bit mono WAV; the file is replaced only
/// once the whole clip is ready.
engine::Status GenerateFile(const Recipe& recipe, const GenerateOptions& options,
                            const std::filesystem::path& path);

/// The generator kinds a recipe may name.
std::vector<std::string_view> GeneratorKinds();

}  // namespace soundgen
