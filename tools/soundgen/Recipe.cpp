/*
 * Turns recipe text into a Recipe, or into an error that starts with the source. The checks go
 * from the top-level shape to unknown keys to the single fields, and the first failure ends the
 * parse. Fields are copied out of the JSON only after all checks have passed. What the params
 * object holds is not checked here.
 */
#include "tools/soundgen/Recipe.h"

#include "tools/common/TextFile.h"

namespace soundgen {

engine::Result<Recipe> Recipe::Parse(std::string_view text, std::string source) {
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return engine::Error{source + ": not valid JSON"};
    if (!json.is_object()) return engine::Error{source + ": expected an object"};
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "name" && it.key() != "kind" && it.key() != "seed" && it.key() != "params")
            return engine::Error{source + ": " + it.key() + ": unknown key"};
    Recipe recipe;
    // The argument is moved from here on, so later errors must use recipe.source.
    recipe.source = std::move(source);
    const auto field = [&](const char* key) -> const nlohmann::json* {
        auto it = json.find(key);
        return it == json.end() ? nullptr : &*it;
    };
    const auto* name = field("name");
    if (!name || !name->is_string() || name->get<std::string>().empty())
        return engine::Error{recipe.source + ": name: expected a non-empty string"};
    const auto* kind = field("kind");
    if (!kind || !kind->is_string()) return engine::Error{recipe.source + ": kind: expected a string"};
    const auto* seed = field("seed");
    // Only a non-negative integer literal passes: -1 and 5.0 are both refused.
    if (seed && !seed->is_number_unsigned())
        return engine::Error{recipe.source + ": seed: expected a whole number >= 0"};
    const auto* params = field("params");
    if (params && !params->is_object()) return engine::Error{recipe.source + ": params: expected an object"};
    recipe.name = name->get<std::string>();
    recipe.kind = kind->get<std::string>();
    recipe.seed = seed ? seed->get<std::uint64_t>() : 0;
    // Absent params become an empty object, so the generator runs on its defaults.
    recipe.params = params ? *params : nlohmann::json::object();
    return recipe;
}

engine::Result<Recipe> Recipe::Load(const std::filesystem::path& path) {
    const auto text = tools::ReadTextFile(path);
    if (!text) return engine::Error{text.ErrorText()};
    return Parse(text.Value(), path.string());
}

}  // namespace soundgen
