#pragma once
// Where data lives on disk, and the one safe way to turn a resource name from data
// into a file path.

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// The assets folder: $HORDA_ASSET_DIR if set, else the tree's assets/ folder.
std::filesystem::path AssetRoot();
/// Overrides AssetRoot (tests point it at fixtures); an empty path restores the default.
void SetAssetRoot(const std::filesystem::path& root);

/// The folder of assets our build-time tools make (the sounds): $HORDA_GENERATED_ASSET_DIR
/// if set, else the build tree's assets/ folder.
std::filesystem::path GeneratedAssetRoot();
/// Overrides GeneratedAssetRoot; an empty path restores the default.
void SetGeneratedAssetRoot(const std::filesystem::path& root);

/// The file for resource `name` inside `AssetRoot()/folder`. Names are relative, use '/'
/// between parts and may not climb out ("..", absolute paths, backslashes, NUL are refused),
/// so data can never reach a file outside its folder. The file need not exist.
Result<std::filesystem::path> ResolveResource(std::string_view folder, std::string_view name);
/// Where resource `name` may be, in search order: inside AssetRoot(), then inside
/// GeneratedAssetRoot() (when it is another folder). Same name rules as ResolveResource.
Result<std::vector<std::filesystem::path>> ResolveResourceCandidates(std::string_view folder,
                                                                     std::string_view name);

}  // namespace engine
