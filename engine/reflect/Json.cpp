#include "engine/reflect/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::json {

bool IsNull(const Json& value) {
    return value.is_null();
}
bool IsBool(const Json& value) {
    return value.is_boolean();
}
bool IsNumber(const Json& value) {
    return value.is_number();
}
bool IsInteger(const Json& value) {
    if (value.is_number_integer()) return true;
    if (!value.is_number_float()) return false;
    const double d = value.get<double>();
    return std::isfinite(d) && std::trunc(d) == d;
}
bool IsString(const Json& value) {
    return value.is_string();
}
bool IsArray(const Json& value) {
    return value.is_array();
}
bool IsObject(const Json& value) {
    return value.is_object();
}

std::size_t Size(const Json& value) {
    return value.is_array() || value.is_object() ? value.size() : 0;
}

const Json& At(const Json& array, std::size_t index) {
    return array[index];
}

const Json* Find(const Json& value, std::string_view key) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

bool ForEachMember(const Json& object, const std::function<bool(const std::string&, const Json&)>& visit) {
    if (!object.is_object()) return true;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!visit(it.key(), it.value())) return false;
    return true;
}

bool GetBool(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

std::int64_t GetInt(const Json& value) {
    if (value.is_number_unsigned()) return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
    return 0;
}

double GetNumber(const Json& value) {
    return value.is_number() ? value.get<double>() : 0.0;
}

std::string GetString(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string_view GetStringView(const Json& value) {
    if (!value.is_string()) return {};
    return value.get_ref<const std::string&>();
}

const char* KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

std::string Dump(const Json& value) {
    return value.dump();
}

}  // namespace engine::json
