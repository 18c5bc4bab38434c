#include "engine/reflect/CheckContext.h"

#include <utility>

namespace engine {

CheckContext::CheckContext(std::string fileName) : file(std::move(fileName)) {}

void CheckContext::Push(std::string_view key) {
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

void CheckContext::Push(std::size_t index) {
    path.push_back(std::to_string(index));
}

void CheckContext::Pop() {
    if (!path.empty()) path.pop_back();
}

std::string CheckContext::Pointer() const {
    std::string pointer;
    for (const auto& part : path) {
        pointer += '/';
        pointer += part;
    }
    return pointer;
}

bool CheckContext::Fail(std::string_view reason) {
    if (!failed) {
        std::string where = Pointer();
        error = file + ": " + (where.empty() ? std::string("/") : where) + ": " + std::string(reason);
        failed = true;
    }
    return false;
}

bool CheckContext::FailWith(std::string message) {
    if (!failed) {
        error = std::move(message);
        failed = true;
    }
    return false;
}

bool CheckContext::CheckReference(const RefQuery& query) {
    return Fail("no object with id \"" + std::string(query.object) + "\"");
}

}  // namespace engine
