#pragma once
// Typed reading of a recipe's parameters: the shared strict reader, plus the readers and
// ranges sound recipes need.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/JsonFields.h"
#include "tools/soundgen/Curve.h"

namespace soundgen {

/// A view of one JSON object of a recipe (see tools::JsonFields for how reads, errors and
/// unknown keys behave). The JSON must outlive the view.
class Params : public tools::JsonFields {
public:
    /// Views `object` (a JSON object, or null for "no parameters"); `path` names it in errors.
    Params(const nlohmann::json& object, std::string path);

    /// A number in [lo, hi].
    double Number(std::string_view key, double fallback, double lo = -1e9, double hi = 1e9) const;
    /// A list of numbers.
    std::vector<double> Numbers(std::string_view key, std::vector<double> fallback) const;
    /// A list of strings.
    std::vector<std::string> Texts(std::string_view key, std::vector<std::string> fallback) const;
    /// A number (constant curve) or a list of [time, value] pairs.
    Curve CurveOf(std::string_view key, const Curve& fallback) const;
    /// The object under `key`; an empty view when absent.
    Params Child(std::string_view key) const;
    /// The objects of the list under `key`.
    std::vector<Params> Children(std::string_view key) const;

private:
    explicit Params(tools::JsonFields view) : tools::JsonFields(std::move(view)) {}
};

}  // namespace soundgen
