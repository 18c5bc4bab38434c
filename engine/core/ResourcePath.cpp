/*
 * Picks the source and generated asset folders and joins checked names onto them. Each root is
 * worked out again on every call, from the override if set, then a non-empty environment variable,
 * then a compiled-in path. The overrides sit in function-local statics that setter and getter
 * share, where an empty path means none.
 */
#include "engine/core/ResourcePath.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {
std::filesystem::path& OverrideRoot() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path& OverrideGeneratedRoot() {
    static std::filesystem::path root;
    return root;
}

// Walks the '/'-separated parts: "a/b.png" passes, while "a//b" and "a/" fail on an empty part.
// The loop runs while `begin <= size` so that the empty part after a trailing slash is still seen.
bool SafeRelative(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // drive letters
    std::size_t begin = 0;
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find('/', begin), name.size());
        const std::string_view part = name.substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == name.size()) break;
        begin = end + 1;
    }
    return true;
}
}  // namespace

std::filesystem::path AssetRoot() {
    if (!OverrideRoot().empty()) return OverrideRoot();
    if (const char* env = std::getenv("HORDA_ASSET_DIR"); env && *env) return env;
    return std::filesystem::path(HORDA_SOURCE_DIR) / "assets";
}

void SetAssetRoot(const std::filesystem::path& root) {
    OverrideRoot() = root;
}

std::filesystem::path GeneratedAssetRoot() {
    if (!OverrideGeneratedRoot().empty()) return OverrideGeneratedRoot();
    if (const char* env = std::getenv("HORDA_GENERATED_ASSET_DIR"); env && *env) return env;
    return HORDA_GENERATED_ASSET_DIR;
}

void SetGeneratedAssetRoot(const std::filesystem::path& root) {
    OverrideGeneratedRoot() = root;
}

Result<std::filesystem::path> ResolveResource(std::string_view folder, std::string_view name) {
    if (!SafeRelative(name))
        return Error{"resource name \"" + std::string(name) + "\" is not a plain relative name inside " +
                     std::string(folder) + "/"};
    // The check must come first: joining an absolute right-hand path would discard the root.
    return AssetRoot() / std::filesystem::path(folder) / std::filesystem::path(name);
}

Result<std::vector<std::filesystem::path>> ResolveResourceCandidates(std::string_view folder,
                                                                     std::string_view name) {
    auto first = ResolveResource(folder, name);
    if (!first) return Error{first.ErrorText()};
    std::vector<std::filesystem::path> out{first.Value()};
    const std::filesystem::path generated = GeneratedAssetRoot();
    std::error_code ec;
    // `equivalent` compares what is on disk, not spelling. If it fails, as for a missing folder,
    // it returns false and the generated path is still listed.
    if (!generated.empty() && !std::filesystem::equivalent(generated, AssetRoot(), ec))
        out.push_back(generated / std::filesystem::path(folder) / std::filesystem::path(name));
    return out;
}

}  // namespace engine
