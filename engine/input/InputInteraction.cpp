/*
 * Turns an action's interaction text into a kind and its parameters, reporting bad text as an
 * error that names the problem.
 */
#include "engine/input/InputInteraction.h"

#include <string>

#include "engine/input/CallSyntax.h"
#include "engine/reflect/Json.h"

namespace engine {

using detail::Bind;
using detail::ParseCall;
using detail::Trim;

Result<InputInteraction> InputInteraction::Parse(std::string_view text) {
    // Both parameters start at -1, which InputActionMap later replaces with the settings'
    // defaults.
    InputInteraction interaction;
    if (Trim(text).empty()) return interaction;
    // Checked ahead of ParseCall, so even a trailing separator, as in "Press;", is an error.
    if (text.find(';') != std::string_view::npos)
        return Error{"interaction: only one interaction per action is supported (\"" + std::string(text) +
                     "\")"};
    auto call = ParseCall(text);
    if (!call) return Error{"interaction: " + call.ErrorText()};
    Status bound;
    if (call.Value().name == "Press") {
        interaction.kind = Kind::PRESS;
        bound = Bind(call.Value(), {{"pressPoint", &interaction.pressPoint}});
    } else if (call.Value().name == "Hold") {
        interaction.kind = Kind::HOLD;
        bound = Bind(call.Value(),
                     {{"pressPoint", &interaction.pressPoint}, {"duration", &interaction.duration}});
    } else {
        return Error{"unknown interaction \"" + json::Clip(call.Value().name) + "\""};
    }
    if (!bound) return Error{"interaction: " + bound.ErrorText()};
    return interaction;
}

}  // namespace engine
