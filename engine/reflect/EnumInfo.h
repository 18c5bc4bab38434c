#pragma once
// EnumInfo: a registered enum, read from data by name (or by number).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

struct EnumInfo {
    std::string name;
    std::type_index type = typeid(void);
    /// Names and values in registration order.
    std::vector<std::pair<std::string, std::int64_t>> values;

    /// The value of a name, if the enum has it.
    std::optional<std::int64_t> ValueOf(std::string_view valueName) const {
        for (const auto& [n, v] : values)
            if (n == valueName) return v;
        return std::nullopt;
    }
    /// The first name of a value, or null.
    const std::string* NameOf(std::int64_t value) const {
        for (const auto& [n, v] : values)
            if (v == value) return &n;
        return nullptr;
    }
};

}  // namespace engine
