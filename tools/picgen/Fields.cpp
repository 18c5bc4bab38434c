#include "tools/picgen/Fields.h"

#include <cmath>

namespace picgen {
namespace {

const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

std::string NumberText(double x) {
    return nlohmann::json(x).dump();
}

}  // namespace

Fields::Fields(const nlohmann::json& json, std::string path)
    : Fields(&json, std::move(path), std::make_shared<Record>()) {
    if (!object->is_object()) Fail("", "expected an object");
}

Fields::Fields(const nlohmann::json* json, std::string path, std::shared_ptr<Record> record)
    : object(json), path(std::move(path)), record(std::move(record)) {}

std::string Fields::PathOf(std::string_view key) const {
    return key.empty() ? path : path + "." + std::string(key);
}

void Fields::Fail(std::string_view key, std::string_view text) const {
    if (record->error.empty()) record->error = PathOf(key) + ": " + std::string(text);
}

const nlohmann::json* Fields::Raw(std::string_view key) const {
    if (!object->is_object()) return nullptr;
    auto it = object->find(std::string(key));
    if (it == object->end()) return nullptr;
    record->read.insert(PathOf(key));
    return &*it;
}

bool Fields::Has(std::string_view key) const {
    return Raw(key) != nullptr;
}

double Fields::Number(std::string_view key, double fallback, double lo, double hi) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        Fail(key, "expected a number");
        return fallback;
    }
    const double x = v->get<double>();
    if (!(x >= lo && x <= hi)) {
        Fail(key, "must be within [" + NumberText(lo) + ", " + NumberText(hi) + "]");
        return fallback;
    }
    return x;
}

int Fields::Integer(std::string_view key, int fallback, int lo, int hi) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) {
        Fail(key, "expected a whole number");
        return fallback;
    }
    const auto x = v->get<long long>();
    if (x < lo || x > hi) {
        Fail(key, "must be within [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
        return fallback;
    }
    return static_cast<int>(x);
}

bool Fields::Flag(std::string_view key, bool fallback) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Fail(key, "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string Fields::Text(std::string_view key, std::string_view fallback) const {
    const auto* v = Raw(key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) {
        Fail(key, "expected a string");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

std::string Fields::Choice(std::string_view key, std::string_view fallback,
                           std::initializer_list<std::string_view> choices) const {
    std::string value = Text(key, fallback);
    for (auto c : choices)
        if (c == value) return value;
    std::string list;
    for (auto c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
    Fail(key, "\"" + value + "\" is not one of " + list);
    return std::string(fallback);
}

std::vector<double> Fields::Numbers(std::string_view key, std::size_t count,
                                    std::vector<double> fallback) const {
    const auto* v = Raw(key);
    if (!v) return fallback;
    std::vector<double> out;
    if (v->is_array())
        for (const auto& e : *v)
            if (e.is_number()) out.push_back(e.get<double>());
    if (!v->is_array() || out.size() != v->size() || out.size() != count) {
        Fail(key, "expected a list of " + std::to_string(count) + " numbers");
        return fallback;
    }
    return out;
}

std::vector<std::pair<double, double>> Fields::Points(std::string_view key, std::size_t minimum) const {
    const auto* v = Raw(key);
    std::vector<std::pair<double, double>> out;
    if (v && v->is_array())
        for (const auto& p : *v)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                out.emplace_back(p[0].get<double>(), p[1].get<double>());
    if (!v || !v->is_array() || out.size() != v->size() || out.size() < minimum) {
        Fail(key, "expected a list of at least " + std::to_string(minimum) + " [x, y] points");
        out.clear();
    }
    return out;
}

Fields Fields::Child(std::string_view key) const {
    const auto* v = Raw(key);
    if (!v) return Fields(&EmptyObject(), PathOf(key), record);
    if (!v->is_object()) {
        Fail(key, "expected an object");
        return Fields(&EmptyObject(), PathOf(key), record);
    }
    return Fields(v, PathOf(key), record);
}

std::vector<Fields> Fields::Children(std::string_view key) const {
    std::vector<Fields> out;
    const auto* v = Raw(key);
    if (!v) return out;
    if (!v->is_array()) {
        Fail(key, "expected a list of objects");
        return out;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
        const std::string at = PathOf(key) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            if (record->error.empty()) record->error = at + ": expected an object";
            continue;
        }
        out.push_back(Fields(&(*v)[i], at, record));
    }
    return out;
}

void Fields::FindUnknown(const nlohmann::json& json, const std::string& at) const {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string key = at + "." + it.key();
        if (!record->read.contains(key)) {
            if (record->error.empty()) record->error = key + ": unknown key";
            return;
        }
        if (it->is_object()) FindUnknown(*it, key);
        if (it->is_array())
            for (std::size_t i = 0; i < it->size(); ++i)
                if ((*it)[i].is_object()) FindUnknown((*it)[i], key + "[" + std::to_string(i) + "]");
    }
}

std::string Fields::Problems() const {
    if (record->error.empty() && object->is_object()) FindUnknown(*object, path);
    return record->error;
}

}  // namespace picgen
