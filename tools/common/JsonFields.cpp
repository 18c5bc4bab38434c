/*
 * Reads typed values out of a JSON tree and turns the first mismatch into one error text that
 * names the key's path. Child views point into the same tree and share one Record, so a read or an
 * error in one of them is seen by the others. Key lookups go through Raw, which marks the path as
 * read; the readers report through Fail and still return something usable, so a caller can read on
 * and check once. Problems then compares the keys in the tree with the marked paths, so it has to
 * come after the reads.
 */
#include "tools/common/JsonFields.h"

namespace tools {
namespace {

std::string NumberText(double x) {
    return nlohmann::json(x).dump();
}

// All or nothing: one element that `read` refuses discards the whole list. An empty array gives an
// empty vector, not nullopt.
template <class T, class Read>
std::optional<std::vector<T>> ListOf(const nlohmann::json& list, Read read) {
    if (!list.is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(list.size());
    for (const auto& e : list) {
        std::optional<T> item = read(e);
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
    }
    return out;
}

}  // namespace

// Views keep only a pointer to their object, so this one must be static; a temporary would leave
// them dangling.
const nlohmann::json& JsonFields::EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

JsonFields::JsonFields(const nlohmann::json& json, std::string path, std::string unknownText)
    : JsonFields(&json, std::move(path), std::make_shared<Record>()) {
    record->unknownText = std::move(unknownText);
    if (!object->is_object()) Fail("", "expected an object");
}

JsonFields::JsonFields(const nlohmann::json* json, std::string path, std::shared_ptr<Record> record)
    : object(json), path(std::move(path)), record(std::move(record)) {}

std::string JsonFields::PathOf(std::string_view key) const {
    return key.empty() ? path : path + "." + std::string(key);
}

// Only the first error is kept. The method can be const because it writes through the shared
// record, not into the view.
void JsonFields::Fail(std::string_view key, std::string_view text) const {
    if (record->error.empty()) record->error = PathOf(key) + ": " + std::string(text);
}

const nlohmann::json* JsonFields::Raw(std::string_view key) const {
    if (!object->is_object()) return nullptr;
    auto it = object->find(std::string(key));
    if (it == object->end()) return nullptr;
    // Presence alone marks the key; its type is judged by the caller. A JSON null counts as
    // present, so a typed reader reports it instead of taking the fallback.
    record->read.insert(PathOf(key));
    return &*it;
}

bool JsonFields::Has(std::string_view key) const {
    return Raw(key) != nullptr;
}

double JsonFields::Number(std::string_view key, double fallback, double lo, double hi) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        Fail(key, "expected a number");
        return fallback;
    }
    const double x = v->get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. Both
    // bounds are allowed values; the fallback itself is not checked against them.
    if (!(x >= lo && x <= hi)) {
        Fail(key, "must be within [" + NumberText(lo) + ", " + NumberText(hi) + "]");
        return fallback;
    }
    return x;
}

std::string JsonFields::Text(std::string_view key, std::string_view fallback) const {
    const auto* v = Raw(key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) {
        Fail(key, "expected a string");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

std::string JsonFields::Choice(std::string_view key, std::string_view fallback,
                               std::initializer_list<std::string_view> choices) const {
    // The fallback runs through the same check, so it must be one of `choices`, or an absent key
    // records an error.
    std::string value = Text(key, fallback);
    for (auto c : choices)
        if (c == value) return value;
    std::string list;
    for (auto c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
    Fail(key, "\"" + value + "\" is not one of " + list);
    return std::string(fallback);
}

JsonFields JsonFields::ChildFields(std::string_view key) const {
    const auto* v = Raw(key);
    // An absent child still gets its real path and the shared record; its reads simply find
    // nothing and return their fallbacks.
    if (!v) return JsonFields(&EmptyObject(), PathOf(key), record);
    if (!v->is_object()) {
        Fail(key, "expected an object");
        return JsonFields(&EmptyObject(), PathOf(key), record);
    }
    return JsonFields(v, PathOf(key), record);
}

std::vector<JsonFields> JsonFields::ChildrenFields(std::string_view key) const {
    std::vector<JsonFields> out;
    const auto* v = Raw(key);
    if (!v) return out;
    if (!v->is_array()) {
        Fail(key, "expected a list of objects");
        return out;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
        // FindUnknown builds list paths in this same form, such as "a.json.items[0]"; if the two
        // differed, keys that were read would be reported as unknown.
        const std::string at = PathOf(key) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            // Fail would put the view's path in front again, and `at` already holds it. Skipped
            // elements make the result shorter than the list, but the views keep their original
            // index in the path.
            if (record->error.empty()) record->error = at + ": expected an object";
            continue;
        }
        out.push_back(JsonFields(&(*v)[i], at, record));
    }
    return out;
}

// Walks depth first and keeps the first key whose path was never marked. Marking a key does not
// cover what lies inside it: the keys of a nested object need reads of their own.
void JsonFields::FindUnknown(const nlohmann::json& json, const std::string& at) const {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string key = at + "." + it.key();
        if (!record->read.contains(key)) {
            if (record->error.empty()) record->error = key + ": " + record->unknownText;
            return;
        }
        if (it->is_object()) FindUnknown(*it, key);
        if (it->is_array())
            for (std::size_t i = 0; i < it->size(); ++i)
                if ((*it)[i].is_object()) FindUnknown((*it)[i], key + "[" + std::to_string(i) + "]");
    }
}

std::string JsonFields::Problems() const {
    // An unknown key is stored like any other error, so a call made too early leaves a text that
    // later reads cannot clear.
    if (record->error.empty() && object->is_object()) FindUnknown(*object, path);
    return record->error;
}

std::optional<std::vector<double>> NumberList(const nlohmann::json& list) {
    return ListOf<double>(list, [](const nlohmann::json& e) -> std::optional<double> {
        if (!e.is_number()) return std::nullopt;
        return e.get<double>();
    });
}

std::optional<std::vector<std::string>> TextList(const nlohmann::json& list) {
    return ListOf<std::string>(list, [](const nlohmann::json& e) -> std::optional<std::string> {
        if (!e.is_string()) return std::nullopt;
        return e.get<std::string>();
    });
}

std::optional<std::vector<std::pair<double, double>>> PairList(const nlohmann::json& list) {
    return ListOf<std::pair<double, double>>(
        list, [](const nlohmann::json& p) -> std::optional<std::pair<double, double>> {
            // The size test must come before p[0] and p[1], which are not bounds-checked. A single
            // [1, 2, 3] refuses the whole list.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return std::nullopt;
            return std::pair{p[0].get<double>(), p[1].get<double>()};
        });
}

}  // namespace tools
