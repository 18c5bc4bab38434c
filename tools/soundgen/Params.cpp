#include "tools/soundgen/Params.h"

namespace soundgen {
namespace {

const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

}  // namespace

Params::Params(const nlohmann::json& json, std::string path)
    : Params(json.is_null() ? &EmptyObject() : &json, std::move(path), std::make_shared<Record>()) {
    if (!object->is_object()) Fail("", "expected an object");
}

Params::Params(const nlohmann::json* json, std::string path, std::shared_ptr<Record> record)
    : object(json), path(std::move(path)), record(std::move(record)) {}

std::string Params::PathOf(std::string_view key) const {
    return key.empty() ? path : path + "." + std::string(key);
}

void Params::Fail(std::string_view key, std::string_view text) const {
    if (record->error.empty()) record->error = PathOf(key) + ": " + std::string(text);
}

const nlohmann::json* Params::Find(std::string_view key) const {
    if (!object->is_object()) return nullptr;
    auto it = object->find(std::string(key));
    if (it == object->end()) return nullptr;
    record->read.insert(PathOf(key));
    return &*it;
}

bool Params::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

double Params::Number(std::string_view key, double fallback, double lo, double hi) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        Fail(key, "expected a number");
        return fallback;
    }
    const double x = v->get<double>();
    if (x < lo || x > hi) {
        Fail(key, "must be within [" + nlohmann::json(lo).dump() + ", " + nlohmann::json(hi).dump() + "]");
        return fallback;
    }
    return x;
}

std::string Params::Text(std::string_view key, std::string_view fallback) const {
    const auto* v = Find(key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) {
        Fail(key, "expected a string");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

std::string Params::Choice(std::string_view key, std::string_view fallback,
                           std::initializer_list<std::string_view> choices) const {
    std::string value = Text(key, fallback);
    for (auto c : choices)
        if (c == value) return value;
    std::string list;
    for (auto c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
    Fail(key, "\"" + value + "\" is not one of " + list);
    return std::string(fallback);
}

std::vector<double> Params::Numbers(std::string_view key, std::vector<double> fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    std::vector<double> out;
    if (v->is_array())
        for (const auto& e : *v)
            if (e.is_number()) out.push_back(e.get<double>());
    if (!v->is_array() || out.size() != v->size() || out.empty()) {
        Fail(key, "expected a non-empty list of numbers");
        return fallback;
    }
    return out;
}

std::vector<std::string> Params::Texts(std::string_view key, std::vector<std::string> fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    std::vector<std::string> out;
    if (v->is_array())
        for (const auto& e : *v)
            if (e.is_string()) out.push_back(e.get<std::string>());
    if (!v->is_array() || out.size() != v->size() || out.empty()) {
        Fail(key, "expected a non-empty list of strings");
        return fallback;
    }
    return out;
}

Curve Params::CurveOf(std::string_view key, const Curve& fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    if (v->is_number()) return Curve(v->get<double>());
    std::vector<std::pair<double, double>> points;
    if (v->is_array())
        for (const auto& p : *v)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                points.emplace_back(p[0].get<double>(), p[1].get<double>());
    if (!v->is_array() || points.empty() || points.size() != v->size()) {
        Fail(key, "expected a number or a list of [time, value] pairs");
        return fallback;
    }
    return Curve(std::move(points));
}

Params Params::Child(std::string_view key) const {
    const auto* v = Find(key);
    if (!v) return Params(&EmptyObject(), PathOf(key), record);
    if (!v->is_object()) {
        Fail(key, "expected an object");
        return Params(&EmptyObject(), PathOf(key), record);
    }
    return Params(v, PathOf(key), record);
}

std::vector<Params> Params::Children(std::string_view key) const {
    std::vector<Params> out;
    const auto* v = Find(key);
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
        out.push_back(Params(&(*v)[i], at, record));
    }
    return out;
}

void Params::FindUnknown(const nlohmann::json& json, const std::string& at) const {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string key = at + "." + it.key();
        if (!record->read.contains(key)) {
            if (record->error.empty()) record->error = key + ": unknown parameter";
            return;
        }
        if (it->is_object()) FindUnknown(*it, key);
        if (it->is_array())
            for (std::size_t i = 0; i < it->size(); ++i)
                if ((*it)[i].is_object()) FindUnknown((*it)[i], key + "[" + std::to_string(i) + "]");
    }
}

std::string Params::Problems() const {
    if (record->error.empty() && object->is_object()) FindUnknown(*object, path);
    return record->error;
}

}  // namespace soundgen
