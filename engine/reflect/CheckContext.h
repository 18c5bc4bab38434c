#pragma once
// CheckContext: the validation pass over one data file. Codecs check JSON values with
// it before anything is built; it tracks the JSON pointer of the value being checked so
// every error reads "<file>: <pointer>: <reason>". The first error wins.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/RefQuery.h"

namespace engine {

class CheckContext {
public:
    /// `file` is the asset-relative name used in messages ("scenes/level1.json").
    explicit CheckContext(std::string file);
    virtual ~CheckContext() = default;
    CheckContext(const CheckContext&) = delete;
    CheckContext& operator=(const CheckContext&) = delete;

    /// Enters a member or an element; pair with Pop (or use Scope).
    void Push(std::string_view key);
    void Push(std::size_t index);
    void Pop();

    /// Enters a member or element for the lifetime of the scope.
    class Scope {
    public:
        Scope(CheckContext& context, std::string_view key) : ctx(context) { ctx.Push(key); }
        Scope(CheckContext& context, std::size_t index) : ctx(context) { ctx.Push(index); }
        ~Scope() { ctx.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CheckContext& ctx;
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
    /// Records a message that is already complete (an error from another file); returns false.
    bool FailWith(std::string message);
    bool Failed() const { return failed; }
    /// The first error recorded; empty when none.
    const std::string& ErrorText() const { return error; }

    /// Checks that a reference names something of this file that fits; records the error.
    /// The base context knows no objects, so every reference fails (data assets have none).
    virtual bool CheckReference(const RefQuery& query);

private:
    std::string file;
    std::vector<std::string> path;
    std::string error;
    bool failed = false;
};

}  // namespace engine
