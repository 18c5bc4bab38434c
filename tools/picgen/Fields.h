#pragma once
// Typed reading of one JSON object of a picture recipe. Every key read is remembered, so a
// misspelt key fails the build instead of silently taking its default.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace picgen {

/// A view of one JSON object. Reads return the fallback when a key is absent and record an
/// error (the first one wins) naming the key's path when it has the wrong type or range;
/// children share the parent's record. The JSON must outlive the view.
class Fields {
public:
    /// Views `object`; `path` is the prefix of every error text (the file name, usually).
    Fields(const nlohmann::json& object, std::string path);

    /// True if `key` is present (and marks it read).
    bool Has(std::string_view key) const;
    /// The raw value under `key` (marked read), or null when absent.
    const nlohmann::json* Raw(std::string_view key) const;
    /// A number in [lo, hi].
    double Number(std::string_view key, double fallback, double lo = -1e6, double hi = 1e6) const;
    /// A whole number in [lo, hi].
    int Integer(std::string_view key, int fallback, int lo, int hi) const;
    bool Flag(std::string_view key, bool fallback) const;
    std::string Text(std::string_view key, std::string_view fallback) const;
    /// A string out of `choices`.
    std::string Choice(std::string_view key, std::string_view fallback,
                       std::initializer_list<std::string_view> choices) const;
    /// Exactly `count` numbers; the fallback when absent.
    std::vector<double> Numbers(std::string_view key, std::size_t count, std::vector<double> fallback) const;
    /// A list of at least `minimum` [x, y] pairs.
    std::vector<std::pair<double, double>> Points(std::string_view key, std::size_t minimum) const;
    /// The object under `key`; an empty view when absent.
    Fields Child(std::string_view key) const;
    /// The objects of the list under `key`.
    std::vector<Fields> Children(std::string_view key) const;

    /// Records an error about `key` of this object (empty key: the object itself).
    void Fail(std::string_view key, std::string_view text) const;
    /// The path of `key` in error texts.
    std::string PathOf(std::string_view key) const;
    /// True once any error is recorded.
    bool Failed() const { return !record->error.empty(); }
    /// The first error recorded anywhere under the root, or the first unknown key under
    /// this view; empty when all is well. Call once every read is done.
    std::string Problems() const;

private:
    struct Record {
        std::string error;
        std::set<std::string> read;
    };
    Fields(const nlohmann::json* object, std::string path, std::shared_ptr<Record> record);
    void FindUnknown(const nlohmann::json& object, const std::string& path) const;

    const nlohmann::json* object;
    std::string path;
    std::shared_ptr<Record> record;
};

}  // namespace picgen
