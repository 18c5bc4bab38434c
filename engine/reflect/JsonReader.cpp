#include "engine/reflect/JsonReader.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine {

JsonReader::JsonReader(std::string fileName) : file(std::move(fileName)) {}

namespace {

constexpr std::size_t MAX_DEPTH = 256;
/// The library's id for a number that overflows a double.
constexpr int NUMBER_OVERFLOW = 406;

/// Walks the text before the library builds anything, refusing what the tree must not hold:
/// nesting deep enough to exhaust the stack of whoever walks it recursively, numbers too large
/// for a double, and repeated keys, of which the library would silently keep the last.
class Guard final : public nlohmann::json_sax<Json> {
public:
    /// The line of the character the parser last read, counted by LineCounter as it advances.
    std::size_t line = 1;
    std::vector<std::string> failurePath;
    std::string failure;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& key) override {
        Frame& top = frames.back();
        top.segment = Escape(key);
        const auto [first, added] = top.keys.emplace(key, line);
        if (!added)
            return Refuse("duplicate key \"" + json::Clip(key) + "\" (first at line " +
                          std::to_string(first->second) + ", again at line " + std::to_string(line) + ")");
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        // The parser reports a number too large for a double here, not to number_float.
        if (e.id == NUMBER_OVERFLOW) {
            Value();
            return Refuse("number " + json::Clip(token) + " is out of range");
        }
        failurePath.clear();
        failure = WithoutTag(e.what());
        return false;
    }

    static std::string Escape(std::string_view key) {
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
        return escaped;
    }

    /// The library's text starts with its own tag ("[json.exception.parse_error.101] "); the
    /// rest already names line and column. The token it quotes can be the rest of the file.
    static std::string WithoutTag(std::string what) {
        if (const auto end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what = what.substr(end + 2);
        const std::string_view lastRead = "; last read: '";
        if (const auto at = what.find(lastRead); at != std::string::npos) {
            const auto from = at + lastRead.size();
            const auto to = what.rfind('\'');
            if (to != std::string::npos && to >= from)
                what = what.substr(0, from) + json::Clip(std::string_view(what).substr(from, to - from)) +
                       what.substr(to);
        }
        return what;
    }

private:
    struct Frame {
        bool object = false;
        std::size_t next = 0;
        std::string segment;
        std::unordered_map<std::string, std::size_t> keys;
    };
    std::vector<Frame> frames;

    /// Names the value about to be read: the next element of an array (a member's name was
    /// set by key()).
    bool Value() {
        if (!frames.empty() && !frames.back().object)
            frames.back().segment = std::to_string(frames.back().next++);
        return true;
    }
    bool Open(bool object) {
        Value();
        if (frames.size() >= MAX_DEPTH)
            return Refuse("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        frames.push_back(Frame{object, 0, {}, {}});
        return true;
    }
    bool Close() {
        frames.pop_back();
        return true;
    }
    bool Refuse(std::string reason) {
        failurePath.clear();
        for (const Frame& frame : frames) failurePath.push_back(frame.segment);
        failure = std::move(reason);
        return false;
    }
};

/// A character iterator that counts the lines it passes, so the guard knows where a key is.
class LineCounter {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCounter(const char* at, std::size_t* line) : at(at), line(line) {}
    reference operator*() const { return *at; }
    LineCounter& operator++() {
        if (*at == '\n') ++*line;
        ++at;
        return *this;
    }
    LineCounter operator++(int) {
        LineCounter before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCounter& other) const { return at == other.at; }
    bool operator!=(const LineCounter& other) const { return at != other.at; }

private:
    const char* at;
    std::size_t* line;
};

}  // namespace

bool JsonReader::Parse(std::string_view text, Json& out, JsonComments comments) {
    out = Json();
    const bool allowComments = comments == JsonComments::ALLOWED;
    try {
        Guard guard;
        const char* begin = text.data();
        const char* end = begin + text.size();
        if (!Json::sax_parse(LineCounter(begin, &guard.line), LineCounter(end, &guard.line), &guard,
                             Json::input_format_t::json, true, allowComments)) {
            const std::vector<std::string> here = path;
            path.insert(path.end(), guard.failurePath.begin(), guard.failurePath.end());
            Fail(guard.failure.empty() ? std::string("not a JSON document") : guard.failure);
            path = here;
            return false;
        }
        out = Json::parse(text.begin(), text.end(), nullptr, true, allowComments);
    } catch (const Json::exception& e) {
        // Anything else the library refuses (it throws for more than syntax errors).
        out = Json();
        return Fail(Guard::WithoutTag(e.what()));
    }
    return true;
}

void JsonReader::Push(std::string_view key) {
    path.push_back(Guard::Escape(key));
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
    if (!json::IntegerIn(*it)) return FailAt(key, json::IntegerRangeReason(*it));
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
