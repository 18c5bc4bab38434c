#pragma once
// ComponentDesc: one checked component entry of an object in a data file.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class TypeInfo;

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    /// Optional "id", so references can pick this component among several of a type.
    std::string id;
    bool enabled = true;
    /// The "fields" object, checked against `type`.
    nlohmann::json fields = nlohmann::json::object();
    /// JSON pointer segments of the entry, for messages of the second check pass.
    std::vector<std::string> where;
};

}  // namespace engine
