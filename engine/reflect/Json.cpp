/*
 * Wraps nlohmann's JSON value in free functions that test kinds, reach into containers and read
 * values without throwing on a wrong kind. Readers fall back to false, 0 or empty text, so a
 * caller that must tell a bad value from a real zero tests it first with the predicates or
 * IntegerIn. The text helpers build the wording for error messages. No state is kept, and returned
 * pointers, references and views point into the caller's JSON.
 */
#include "engine/reflect/Json.h"

#include <cmath>
#include <limits>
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
// Accepts floats with no fraction, so 3.0 passes and 1.5 fails. Infinity equals its own
// truncation, hence the isfinite test.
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

// The library reports size 1 for a scalar; returning 0 here makes index loops skip it.
std::size_t Size(const Json& value) {
    return value.is_array() || value.is_object() ? value.size() : 0;
}

// The const subscript has no bounds check, so index must be below Size(array).
const Json& At(const Json& array, std::size_t index) {
    return array[index];
}

// Null means the key is absent; a key holding JSON null gives a non-null pointer.
const Json* Find(const Json& value, std::string_view key) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// Returns false only when visit stopped the walk; a non-object counts as having no members.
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
    constexpr auto HIGHEST = std::numeric_limits<std::int64_t>::max();
    constexpr auto LOWEST = std::numeric_limits<std::int64_t>::min();
    // Must precede the signed branch, because is_number_integer is also true for unsigned values.
    // 2^63 and above saturate instead of wrapping negative.
    if (value.is_number_unsigned()) {
        const std::uint64_t u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(HIGHEST) ? HIGHEST : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // Casting a double outside the range is undefined; 2^63 is exact as a double.
        const double d = value.get<double>();
        if (std::isnan(d)) return 0;
        if (d >= 9223372036854775808.0) return HIGHEST;
        if (d < -9223372036854775808.0) return LOWEST;
        return static_cast<std::int64_t>(d);
    }
    return 0;
}

bool IntegerIn(const Json& value, std::int64_t min, std::int64_t max) {
    if (!IsInteger(value)) return false;
    // Compared as unsigned, so 2^64-1 can't turn into -1 and pass.
    if (value.is_number_unsigned())
        return max >= 0 && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max);
    if (value.is_number_integer()) {
        const std::int64_t i = value.get<std::int64_t>();
        return i >= min && i <= max;
    }
    const double d = value.get<double>();
    // Tests the double first: 3e9 fails against a maximum of 2147483647.
    return d >= static_cast<double>(min) && d <= static_cast<double>(max) && GetInt(value) >= min &&
           GetInt(value) <= max;
}

std::string IntegerRangeReason(const Json& value, std::int64_t min, std::int64_t max) {
    return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
           Dump(value);
}

double GetNumber(const Json& value) {
    return value.is_number() ? value.get<double>() : 0.0;
}

std::string GetString(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string_view GetStringView(const Json& value) {
    if (!value.is_string()) return {};
    // Binds to the stored string, so the view lasts only while value is alive and unchanged.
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
    return Clip(value.dump());
}

std::string Clip(std::string_view text) {
    constexpr std::size_t MOST = 200;
    if (text.size() <= MOST) return std::string(text);
    // text[200] exists here. If it continues a character begun at byte 199, 199 bytes are kept.
    std::size_t cut = MOST;
    // Back off UTF-8 continuation bytes, so the cut never splits a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace engine::json
