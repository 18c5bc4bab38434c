/*
 * Reads a file whole in binary mode, so line endings arrive unchanged, and reports a failed open
 * as an error.
 */
#include "tools/common/TextFile.h"

#include <fstream>
#include <sstream>

namespace tools {

engine::Result<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{path.string() + ": cannot open"};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tools
