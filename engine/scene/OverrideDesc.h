#pragma once
// OverrideDesc: field values a template instance writes over a component of the
// template's root.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class TypeInfo;

struct OverrideDesc {
    /// Index in the template root's components (its own, then those of its base templates).
    std::size_t component = 0;
    /// The registered type of that component (fields are checked against it).
    const TypeInfo* type = nullptr;
    nlohmann::json fields = nlohmann::json::object();
    std::vector<std::string> where;
};

}  // namespace engine
