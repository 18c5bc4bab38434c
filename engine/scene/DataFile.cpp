/*
 * Maps an asset-relative name to a place on disk, then reads and parses the JSON there, with a
 * failure recorded in the DataFile it returns.
 */
#include "engine/scene/DataFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/ResourcePath.h"
#include "engine/reflect/JsonReader.h"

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
    // Normalizing makes "a/./b.json" and "a/b.json" one location, which ResourceCache uses as its
    // key.
    file.location = resolved.Value().lexically_normal();
    return file;
}

DataFile DataFile::Read(std::string_view path) {
    DataFile file = Locate(path);
    if (!file.Ok()) return file;
    std::error_code ec;
    std::ifstream in(file.location, std::ios::binary);
    // A directory can open as a stream on some platforms, so it is ruled out here; passing ec
    // keeps the query from throwing.
    if (!in || std::filesystem::is_directory(file.location, ec)) {
        file.error = "cannot open \"" + file.path + "\"";
        file.pathProblem = true;
        return file;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JsonReader reader(file.path);
    if (!reader.Parse(text, file.value, JsonComments::ALLOWED)) file.error = reader.ErrorText();
    return file;
}

}  // namespace engine
