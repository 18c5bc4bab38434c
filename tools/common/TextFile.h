#pragma once
// Reading a recipe file whole, with the error text the generators report.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace tools {

/// The bytes of the file at `path`, or "<path>: cannot open".
engine::Result<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace tools
