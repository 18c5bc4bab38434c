#pragma once
// The "Name(key=value,...)" text of processors and interactions, shared by both parsers.

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace engine::detail {

/// "Name(a=1,b=2)" split into the name and its numeric parameters.
struct Call {
    std::string_view name;
    std::vector<std::pair<std::string_view, float>> params;
};

std::string_view Trim(std::string_view s);
/// Parses one call; the views point into `text`.
Result<Call> ParseCall(std::string_view text);
/// Reads the parameters of `call` into the named outputs; an unknown name is an error.
Status Bind(const Call& call, std::initializer_list<std::pair<std::string_view, float*>> outputs);

}  // namespace engine::detail
