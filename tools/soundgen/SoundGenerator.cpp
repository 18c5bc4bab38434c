/*
 * Looks up a recipe's kind in a table, lets that generator make the raw sound and finishes it into
 * a clip. Errors are passed up with the recipe's source in front. GenerateFile encodes and writes
 * only after Generate has succeeded, so a failed recipe leaves the target file alone.
 */
#include "tools/soundgen/SoundGenerator.h"

#include <string>

#include "tools/soundgen/Finish.h"
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/Wav.h"

namespace soundgen {
namespace {

struct KindEntry {
    std::string_view name;
    engine::Result<Signal> (*make)(const kinds::Input&);
};

// The one list of kinds: lookup, GeneratorKinds and the error text all read it, so a new generator
// needs just an entry here. Names must match exactly.
constexpr KindEntry KINDS[] = {
    {"gunshot", kinds::Gunshot},     {"slap", kinds::Slap},         {"mechanism", kinds::Mechanism},
    {"explosion", kinds::Explosion}, {"footstep", kinds::Footstep}, {"impact", kinds::Impact},
    {"register", kinds::Register},   {"creature", kinds::Creature}, {"speech", kinds::Speech},
};

}  // namespace

std::vector<std::string_view> GeneratorKinds() {
    std::vector<std::string_view> names;
    for (const auto& k : KINDS) names.push_back(k.name);
    return names;
}

engine::Result<Signal> Generate(const Recipe& recipe, const GenerateOptions& options) {
    const KindEntry* entry = nullptr;
    for (const auto& k : KINDS)
        if (k.name == recipe.kind) entry = &k;
    // The message lists the known kinds, so a misspelt one is easy to correct.
    if (!entry) {
        std::string known;
        for (const auto& k : KINDS) known += (known.empty() ? "" : ", ") + std::string(k.name);
        return engine::Error{recipe.source + ": kind: unknown generator \"" + recipe.kind +
                             "\" (known: " + known + ")"};
    }
    const Params params(recipe.params, "params");
    Finish finish;
    // The finish settings share the params object with the generator's own, and the values already
    // in Finish serve as fallbacks.
    finish.fadeIn = params.Number("fadeIn", finish.fadeIn, 0.0005, 0.5);
    finish.fadeOut = params.Number("fadeOut", finish.fadeOut, 0.0005, 1.0);
    finish.trimBelowDb = params.Number("trimBelowDb", finish.trimBelowDb, -120, -10);

    auto raw = entry->make(kinds::Input{params, recipe.seed, options});
    // Checked only after the generator has run, because its reads record their problems in this
    // same view. It comes before the check of raw, so a bad parameter is reported ahead of a
    // failure it may have caused.
    if (auto problem = params.Problems(); !problem.empty())
        return engine::Error{recipe.source + ": " + problem};
    if (!raw) return engine::Error{recipe.source + ": " + raw.ErrorText()};
    // Moves the samples out, so raw must not be used afterwards.
    auto clip = finish.Apply(std::move(raw).Value());
    if (!clip) return engine::Error{recipe.source + ": " + clip.ErrorText()};
    return clip;
}

engine::Status GenerateFile(const Recipe& recipe, const GenerateOptions& options,
                            const std::filesystem::path& path) {
    auto clip = Generate(recipe, options);
    if (!clip) return engine::Error{clip.ErrorText()};
    return WriteFileAtomically(path, Wav::Encode(clip.Value(), SAMPLE_RATE));
}

}  // namespace soundgen
