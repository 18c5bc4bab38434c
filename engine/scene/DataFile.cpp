#include "engine/scene/DataFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/ResourcePath.h"

namespace engine {

DataFile DataFile::Locate(std::string_view path) {
    DataFile file;
    file.path = std::string(path);
    auto resolved = ResolveResource("", path);
    if (!resolved) {
        file.error = "path \"" + file.path + "\" leaves the assets folder";
        file.pathProblem = true;
        return file;
    }
    file.location = resolved.Value().lexically_normal();
    return file;
}

DataFile DataFile::Read(std::string_view path) {
    DataFile file = Locate(path);
    if (!file.Ok()) return file;
    std::error_code ec;
    std::ifstream in(file.location, std::ios::binary);
    if (!in || std::filesystem::is_directory(file.location, ec)) {
        file.error = "cannot open \"" + file.path + "\"";
        file.pathProblem = true;
        return file;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        file.value = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text starts with its own tag ("[json.exception.parse_error.101] "); the
        // rest already names line and column.
        std::string what = e.what();
        if (const auto end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what = what.substr(end + 2);
        file.error = file.path + ": /: " + what;
    }
    return file;
}

}  // namespace engine
