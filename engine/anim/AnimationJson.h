#pragma once
// Reading the animation assets' JSON: strict field checks with errors that name the file
// and the JSON path. Private to engine/anim; nothing outside includes nlohmann headers.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"

namespace engine::animjson {

using Json = nlohmann::json;

/// Returns the error of a failed Status or Result from the enclosing function.
#define HORDA_ANIM_TRY(expr)                            \
    do {                                                \
        if (auto tried_ = (expr); !tried_) {            \
            return ::engine::Error{tried_.ErrorText()}; \
        }                                               \
    } while (false)

/// Reads fields of one file; every failure names the file and the JSON path.
class Reader {
public:
    explicit Reader(std::string_view fileName) : file(fileName) {}

    Error Fail(std::string_view path, std::string_view what) const;

    /// Parses a whole document.
    Result<Json> Parse(std::string_view text) const;

    /// `value` is an object whose keys are all among `allowed`.
    Status Object(const Json& value, std::string_view path,
                  std::initializer_list<std::string_view> allowed) const;
    /// `value` is an array.
    Status Array(const Json& value, std::string_view path) const;
    /// Optional fields of an object: `out` keeps its value when the key is absent.
    Status Number(const Json& object, std::string_view key, std::string_view path, float& out) const;
    Status Bool(const Json& object, std::string_view key, std::string_view path, bool& out) const;
    Status String(const Json& object, std::string_view key, std::string_view path, std::string& out) const;
    /// A required, non-empty string field.
    Status Name(const Json& object, std::string_view key, std::string_view path, std::string& out) const;

    /// Parses a clip object (a clip file's root or a state's inline clip) at `path`.
    Result<std::shared_ptr<AnimationClip>> Clip(const Json& value, std::string_view path) const;

    const std::string& fileName() const { return file; }

private:
    std::string file;
};

/// "path/key" and "path/index", for error texts.
std::string Join(std::string_view path, std::string_view key);
std::string Join(std::string_view path, std::size_t index);

}  // namespace engine::animjson
