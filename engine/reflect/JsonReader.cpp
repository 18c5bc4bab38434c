#include "engine/reflect/JsonReader.h"

#include <nlohmann/json.hpp>

namespace engine {

JsonReader::JsonReader(std::string fileName) : file(std::move(fileName)) {}

bool JsonReader::Parse(std::string_view text, Json& out, JsonComments comments) {
    try {
        out = Json::parse(text.begin(), text.end(), nullptr, true, comments == JsonComments::ALLOWED);
    } catch (const Json::parse_error& e) {
        // The library's text starts with its own tag ("[json.exception.parse_error.101] "); the
        // rest already names line and column.
        std::string what = e.what();
        if (const auto end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what = what.substr(end + 2);
        out = Json();
        return Fail(what);
    }
    return true;
}

void JsonReader::Push(std::string_view key) {
    // JSON pointer escaping: '~' first, so the '~1' made for '/' is not escaped again.
    std::string escaped;
    escaped.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    path.push_back(std::move(escaped));
}

void JsonReader::Push(std::size_t index) {
    path.push_back(std::to_string(index));
}

void JsonReader::Pop() {
    if (!path.empty()) path.pop_back();
}

std::string JsonReader::Pointer() const {
    std::string pointer;
    for (const auto& part : path) {
        pointer += '/';
        pointer += part;
    }
    return pointer;
}

bool JsonReader::Fail(std::string_view reason) {
    if (!failed) {
        std::string where = Pointer();
        error = file + ": " + (where.empty() ? std::string("/") : where) + ": " + std::string(reason);
        failed = true;
    }
    return false;
}

bool JsonReader::FailAt(std::string_view key, std::string_view reason) {
    Scope at(*this, key);
    return Fail(reason);
}

bool JsonReader::FailAt(std::size_t index, std::string_view reason) {
    Scope at(*this, index);
    return Fail(reason);
}

bool JsonReader::FailWith(std::string message) {
    if (!failed) {
        error = std::move(message);
        failed = true;
    }
    return false;
}

bool JsonReader::Object(const Json& value, std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) return Fail("expected an object");
    for (const auto& item : value.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || item.key() == a;
        if (!known) return FailAt(item.key(), "unknown key");
    }
    return true;
}

bool JsonReader::Array(const Json& value) {
    return value.is_array() || Fail("expected an array");
}

bool JsonReader::Number(const Json& object, std::string_view key, float& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) return FailAt(key, "expected a number");
    out = it->get<float>();
    return true;
}

bool JsonReader::Integer(const Json& object, std::string_view key, int& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) return FailAt(key, "expected an integer");
    out = it->get<int>();
    return true;
}

bool JsonReader::Bool(const Json& object, std::string_view key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) return FailAt(key, "expected true or false");
    out = it->get<bool>();
    return true;
}

bool JsonReader::String(const Json& object, std::string_view key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return FailAt(key, "expected a string");
    out = it->get<std::string>();
    return true;
}

bool JsonReader::Name(const Json& object, std::string_view key, std::string& out) {
    if (object.find(key) == object.end()) return FailAt(key, "missing");
    if (!String(object, key, out)) return false;
    return !out.empty() || FailAt(key, "must not be empty");
}

}  // namespace engine
