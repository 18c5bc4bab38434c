#pragma once
// Strict, typed reading of one JSON object of a generator's recipe. Every key read is
// remembered, so a misspelt key fails the build instead of silently taking its default.
// Each generator wraps this view with the readers and the ranges its recipes need.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools {

/// A view of one JSON object. Reads return the fallback when a key is absent and record an
/// error (the first one wins) naming the key's path when it has the wrong type or range;
/// children share the parent's record. The JSON must outlive the view.
class JsonFields {
public:
    /// Views `object`; `path` is the prefix of every error text (the file name, usually);
    /// `unknownText` ends the error about a key nobody read ("unknown key").
    JsonFields(const nlohmann::json& object, std::string path, std::string unknownText);

    /// True if `key` is present (and marks it read).
    bool Has(std::string_view key) const;
    /// The raw value under `key` (marked read), or null when absent.
    const nlohmann::json* Raw(std::string_view key) const;
    /// A number in [lo, hi].
    double Number(std::string_view key, double fallback, double lo, double hi) const;
    std::string Text(std::string_view key, std::string_view fallback) const;
    /// A string out of `choices`.
    std::string Choice(std::string_view key, std::string_view fallback,
                       std::initializer_list<std::string_view> choices) const;

    /// Records an error about `key` of this object (empty key: the object itself).
    void Fail(std::string_view key, std::string_view text) const;
    /// The path of `key` in error texts.
    std::string PathOf(std::string_view key) const;
    /// True once any error is recorded.
    bool Failed() const { return !record->error.empty(); }
    /// The first error recorded anywhere under the root, or the first unknown key under
    /// this view; empty when all is well. Call once every read is done.
    std::string Problems() const;

    /// An empty object, for views of what is absent.
    static const nlohmann::json& EmptyObject();

protected:
    /// The object under `key`; an empty view when absent.
    JsonFields ChildFields(std::string_view key) const;
    /// The objects of the list under `key`.
    std::vector<JsonFields> ChildrenFields(std::string_view key) const;

private:
    struct Record {
        std::string error;
        std::set<std::string> read;
        std::string unknownText;
    };
    JsonFields(const nlohmann::json* object, std::string path, std::shared_ptr<Record> record);
    void FindUnknown(const nlohmann::json& object, const std::string& path) const;

    const nlohmann::json* object;
    std::string path;
    std::shared_ptr<Record> record;
};

/// The numbers of `list`; nothing unless it is a list of numbers only.
std::optional<std::vector<double>> NumberList(const nlohmann::json& list);
/// The strings of `list`; nothing unless it is a list of strings only.
std::optional<std::vector<std::string>> TextList(const nlohmann::json& list);
/// The pairs of `list`; nothing unless it is a list of [number, number] lists only.
std::optional<std::vector<std::pair<double, double>>> PairList(const nlohmann::json& list);

}  // namespace tools
