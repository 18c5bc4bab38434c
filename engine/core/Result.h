#pragma once
// Result of loading and I/O: a value or the text of what went wrong.
// No exception crosses an engine interface; callers test the result.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

/// What went wrong, in words fit for a log line or an exit message.
struct Error {
    std::string message;
};

/// A value of type T, or an Error. Test with `if (result)` before `Value()`.
template <class T>
class Result {
public:
    Result(T value) : data(std::move(value)) {}
    Result(Error error) : data(std::move(error)) {}

    explicit operator bool() const { return data.index() == 0; }
    bool Ok() const { return data.index() == 0; }

    T& Value() & {
        assert(Ok());
        return std::get<0>(data);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(data);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(data));
    }
    /// The error text; empty when the result holds a value.
    const std::string& ErrorText() const {
        static const std::string none;
        return Ok() ? none : std::get<1>(data).message;
    }

private:
    std::variant<T, Error> data;
};

/// Result of an operation that yields nothing but may fail.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : failed(true), error(std::move(error.message)) {}

    explicit operator bool() const { return !failed; }
    bool Ok() const { return !failed; }
    const std::string& ErrorText() const { return error; }

private:
    bool failed = false;
    std::string error;
};

using Status = Result<void>;

}  // namespace engine
