#pragma once
// Typed reading of a recipe's parameters. Every key read is remembered, so a misspelt key
// is reported instead of silently taking its default.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/soundgen/Curve.h"

namespace soundgen {

/// A view of one JSON object of a recipe. Reads return the fallback when a key is absent and
/// record an error (first one wins) when it has the wrong type or range; children share the
/// parent's record. The JSON must outlive the view.
class Params {
public:
    /// Views `object` (a JSON object, or null for "no parameters"); `path` names it in errors.
    Params(const nlohmann::json& object, std::string path);

    /// True if `key` is present (and marks it read).
    bool Has(std::string_view key) const;
    /// A number in [lo, hi].
    double Number(std::string_view key, double fallback, double lo = -1e9, double hi = 1e9) const;
    /// A string.
    std::string Text(std::string_view key, std::string_view fallback) const;
    /// A string out of `choices`.
    std::string Choice(std::string_view key, std::string_view fallback,
                       std::initializer_list<std::string_view> choices) const;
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

    /// Records an error about `key` of this object.
    void Fail(std::string_view key, std::string_view text) const;
    /// The first error recorded anywhere under the root, or an unknown key found under this
    /// view; empty when all is well. Call once every read is done.
    std::string Problems() const;

private:
    struct Record {
        std::string error;
        std::set<std::string> read;
    };
    Params(const nlohmann::json* object, std::string path, std::shared_ptr<Record> record);
    const nlohmann::json* Find(std::string_view key) const;
    std::string PathOf(std::string_view key) const;
    void FindUnknown(const nlohmann::json& object, const std::string& path) const;

    const nlohmann::json* object;
    std::string path;
    std::shared_ptr<Record> record;
};

}  // namespace soundgen
