#pragma once
// Read-only access to parsed JSON for field codecs. Codecs are templates compiled into
// every component's file, so they reach the JSON library through these few calls and
// never include it themselves.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

/// A parsed JSON value, as the loaders hand it to codecs.
using Json = nlohmann::json;

namespace json {

/// Kind tests of a value.
bool IsNull(const Json& value);
bool IsBool(const Json& value);
/// Any number, integral or not.
bool IsNumber(const Json& value);
/// A number with no fractional part (3 and 3.0 both count).
bool IsInteger(const Json& value);
/// Kind tests of a value.
bool IsString(const Json& value);
bool IsArray(const Json& value);
bool IsObject(const Json& value);

/// Elements of an array or members of an object; 0 for anything else.
std::size_t Size(const Json& value);
/// Element `index` of an array (the caller checked IsArray and Size).
const Json& At(const Json& array, std::size_t index);
/// Member `key` of an object, or null when absent or `value` is no object.
const Json* Find(const Json& value, std::string_view key);
/// Calls `visit` for each member of an object, in file order; stops when it returns false.
bool ForEachMember(const Json& object,
                   const std::function<bool(const std::string& key, const Json& value)>& visit);

/// The boolean, false for anything else.
bool GetBool(const Json& value);
/// An integral number (rounded towards zero if it was not one, saturated at the ends of the range).
std::int64_t GetInt(const Json& value);
/// A whole number (as IsInteger) from `min` to `max`.
bool IntegerIn(const Json& value, std::int64_t min = INT32_MIN, std::int64_t max = INT32_MAX);
/// "expected a whole number from <min> to <max>, got <value>".
std::string IntegerRangeReason(const Json& value, std::int64_t min = INT32_MIN, std::int64_t max = INT32_MAX);
/// Any number as a double; 0 for anything else.
double GetNumber(const Json& value);
/// The text of a string value; empty for anything else.
std::string GetString(const Json& value);

/// The text of a string value, valid while the JSON lives; empty for anything else.
std::string_view GetStringView(const Json& value);

/// "a string", "a number", "an array"...: for messages like "expected a number, got a string".
const char* KindName(const Json& value);
/// The value written back as compact JSON, for messages (clipped as Clip does).
std::string Dump(const Json& value);
/// At most 200 bytes of `text` (cut at a character boundary), "..." marking a cut: what a
/// message quotes of a value that can be as long as the file.
std::string Clip(std::string_view text);

}  // namespace json
}  // namespace engine
