#pragma once
// JsonReader: reading one JSON document of the engine's data (scenes, templates, data assets,
// animation clips and controllers, input actions). It keeps the JSON pointer of the value in
// hand, so every loader's error reads the same way, "<file>: <pointer>: <reason>", the pointer
// being "/" for the document as a whole:
//   scenes/level1.json: /objects/3/components/0/fields/hp: expected a number, got a string
// The first error wins: a reader that failed keeps that error, whatever fails after it.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/reflect/Json.h"

namespace engine {

/// Whether a document may hold // and /* */ comments (hand-written data files do).
enum class JsonComments { REFUSED, ALLOWED };

class JsonReader {
public:
    /// `file` names the document in messages: an asset-relative path ("scenes/level1.json"), or
    /// a label for text that comes from no file.
    explicit JsonReader(std::string file);
    virtual ~JsonReader() = default;
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    /// Parses a whole document into `out`. A syntax error is recorded at "/" in the parser's
    /// words, which name line and column.
    bool Parse(std::string_view text, Json& out, JsonComments comments);

    /// Enters a member or an element; pair with Pop (or use Scope).
    void Push(std::string_view key);
    void Push(std::size_t index);
    void Pop();

    /// Enters a member or element for the lifetime of the scope.
    class Scope {
    public:
        Scope(JsonReader& reader, std::string_view key) : at(reader) { at.Push(key); }
        Scope(JsonReader& reader, std::size_t index) : at(reader) { at.Push(index); }
        ~Scope() { at.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReader& at;
    };

    /// The current position as pointer segments (already escaped), to come back to later.
    const std::vector<std::string>& Segments() const { return path; }
    /// Returns to a position saved with Segments().
    void SetSegments(std::vector<std::string> segments) { path = std::move(segments); }

    /// The JSON pointer of the current value ("" at the top; messages write it as "/").
    std::string Pointer() const;
    const std::string& File() const { return file; }

    /// Records "<file>: <pointer>: <reason>" unless an error is already recorded; returns false.
    bool Fail(std::string_view reason);
    /// As Fail, for member `key` (or element `index`) of the current value.
    bool FailAt(std::string_view key, std::string_view reason);
    bool FailAt(std::size_t index, std::string_view reason);
    /// Records a message that is already complete (an error from another file); returns false.
    bool FailWith(std::string message);
    bool Failed() const { return failed; }
    /// The first error recorded; empty when none.
    const std::string& ErrorText() const { return error; }
    /// The first error recorded, for a loader's Result or Status.
    Error ToError() const { return Error{error}; }

    // Strict fields of a loader's own schema. The messages name the member at fault.

    /// The current value is an object whose keys are all among `allowed`.
    bool Object(const Json& value, std::initializer_list<std::string_view> allowed);
    /// The current value is an array.
    bool Array(const Json& value);
    /// Optional members of the current object: `out` keeps its value when the key is absent.
    bool Number(const Json& object, std::string_view key, float& out);
    /// A number with no fraction in its text ("1.0" is refused).
    bool Integer(const Json& object, std::string_view key, int& out);
    bool Bool(const Json& object, std::string_view key, bool& out);
    bool String(const Json& object, std::string_view key, std::string& out);
    /// A required, non-empty string member.
    bool Name(const Json& object, std::string_view key, std::string& out);

private:
    std::string file;
    std::vector<std::string> path;
    std::string error;
    bool failed = false;
};

}  // namespace engine
