/*
 * Builds JSON paths and checks the fields of parsed JSON, reporting a failure as an error value
 * with file, path and reason. The reader keeps no position of its own: the caller passes in the
 * path of the object, and the field checks add the key. An absent key counts as success and leaves
 * out untouched, so a default set beforehand survives; Name is the exception.
 */
#include "engine/anim/AnimationJson.h"

namespace engine::animjson {

// The root is the empty path, so joining "tracks" to it gives "/tracks", and joining index 0 to
// that gives "/tracks/0".
std::string Join(std::string_view path, std::string_view key) {
    std::string joined(path);
    joined += '/';
    joined += key;
    return joined;
}

std::string Join(std::string_view path, std::size_t index) {
    return Join(path, std::to_string(index));
}

Error Reader::Fail(std::string_view path, std::string_view what) const {
    std::string text = file;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += what;
    return Error{std::move(text)};
}

Result<Json> Reader::Parse(std::string_view text) const {
    // The parser reports where the text breaks only through its exception; it stays in here.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        return Fail("", e.what());
    }
}

Status Reader::Object(const Json& value, std::string_view path,
                      std::initializer_list<std::string_view> allowed) const {
    if (!value.is_object()) return Fail(path, "expected an object");
    // Stops at the first key outside the allowed list, so a misspelt optional field is an error
    // and not a silently used default.
    for (const auto& item : value.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || item.key() == a;
        if (!known) return Fail(Join(path, item.key()), "unknown key");
    }
    return {};
}

Status Reader::Array(const Json& value, std::string_view path) const {
    if (!value.is_array()) return Fail(path, "expected an array");
    return {};
}

Status Reader::Number(const Json& object, std::string_view key, std::string_view path, float& out) const {
    const auto it = object.find(key);
    if (it == object.end()) return {};
    // A key that is present with the value null fails here; it is not treated as absent.
    if (!it->is_number()) return Fail(Join(path, key), "expected a number");
    out = it->get<float>();
    return {};
}

Status Reader::Bool(const Json& object, std::string_view key, std::string_view path, bool& out) const {
    const auto it = object.find(key);
    if (it == object.end()) return {};
    if (!it->is_boolean()) return Fail(Join(path, key), "expected true or false");
    out = it->get<bool>();
    return {};
}

Status Reader::String(const Json& object, std::string_view key, std::string_view path,
                      std::string& out) const {
    const auto it = object.find(key);
    if (it == object.end()) return {};
    if (!it->is_string()) return Fail(Join(path, key), "expected a string");
    out = it->get<std::string>();
    return {};
}

Status Reader::Name(const Json& object, std::string_view key, std::string_view path, std::string& out) const {
    // Presence is tested here because String accepts a missing key and would leave whatever out
    // held before.
    if (object.find(key) == object.end()) return Fail(Join(path, key), "missing");
    HORDA_ANIM_TRY(String(object, key, path, out));
    if (out.empty()) return Fail(Join(path, key), "must not be empty");
    return {};
}

}  // namespace engine::animjson
