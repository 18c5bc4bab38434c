#pragma once
// Typed reading of one JSON object of a picture recipe: the shared strict reader, plus the
// readers and ranges pictures need.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/JsonFields.h"

namespace picgen {

/// A view of one JSON object of a picture recipe (see tools::JsonFields for how reads,
/// errors and unknown keys behave). The JSON must outlive the view.
class Fields : public tools::JsonFields {
public:
    /// Views `object`; `path` is the prefix of every error text (the file name, usually).
    Fields(const nlohmann::json& object, std::string path);

    /// A number in [lo, hi].
    double Number(std::string_view key, double fallback, double lo = -1e6, double hi = 1e6) const;
    /// A whole number in [lo, hi].
    int Integer(std::string_view key, int fallback, int lo, int hi) const;
    bool Flag(std::string_view key, bool fallback) const;
    /// Exactly `count` numbers; the fallback when absent.
    std::vector<double> Numbers(std::string_view key, std::size_t count, std::vector<double> fallback) const;
    /// A list of at least `minimum` [x, y] pairs.
    std::vector<std::pair<double, double>> Points(std::string_view key, std::size_t minimum) const;
    /// The object under `key`; an empty view when absent.
    Fields Child(std::string_view key) const;
    /// The objects of the list under `key`.
    std::vector<Fields> Children(std::string_view key) const;

private:
    explicit Fields(tools::JsonFields view) : tools::JsonFields(std::move(view)) {}
};

}  // namespace picgen
