/*
 * Splits text such as "scale(factor=2)" into a name and numeric parameters, then copies those into
 * variables the caller lists by name. ParseCall runs first and Bind takes its result; the Call
 * only views the text, so the text must outlive it.
 */
#include "engine/input/CallSyntax.h"

#include <charconv>
#include <string>

#include "engine/reflect/Json.h"

namespace engine::detail {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

Result<Call> ParseCall(std::string_view text) {
    Call call;
    text = Trim(text);
    const std::size_t open = text.find('(');
    call.name = Trim(text.substr(0, open));
    if (call.name.empty()) return Error{"missing name in \"" + std::string(text) + "\""};
    // A bare name is a complete call without parameters.
    if (open == std::string_view::npos) return call;
    if (text.back() != ')') return Error{"missing ')' in \"" + std::string(text) + "\""};
    std::string_view inside = text.substr(open + 1, text.size() - open - 2);
    // A comma at the very end is accepted, since only blanks remain; an empty item between two
    // commas has no '=' and fails.
    while (!Trim(inside).empty()) {
        const std::size_t comma = inside.find(',');
        const std::string_view item = Trim(inside.substr(0, comma));
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return Error{"parameter without value in \"" + std::string(text) + "\""};
        const std::string_view key = Trim(item.substr(0, eq));
        const std::string_view number = Trim(item.substr(eq + 1));
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must use up its whole text: "1.5x" stops at the x and is refused.
        if (ec != std::errc{} || end != number.data() + number.size())
            return Error{"bad number \"" + std::string(number) + "\" in \"" + std::string(text) + "\""};
        call.params.emplace_back(key, value);
        if (comma == std::string_view::npos) break;
        inside = inside.substr(comma + 1);
    }
    return call;
}

// Outputs the call does not mention keep their values, so defaults can be set beforehand. A
// repeated key takes its last value. On an error, parameters ahead of the unknown one have already
// been written.
Status Bind(const Call& call, std::initializer_list<std::pair<std::string_view, float*>> outputs) {
    for (const auto& [key, value] : call.params) {
        bool found = false;
        for (const auto& [name, out] : outputs) {
            if (key == name) {
                *out = value;
                found = true;
            }
        }
        if (!found) return Error{"unknown parameter \"" + json::Clip(key) + "\" of " + json::Clip(call.name)};
    }
    return {};
}

}  // namespace engine::detail
