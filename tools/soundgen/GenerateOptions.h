#pragma once
// Settings of a generator run that belong to the machine, not to any recipe.

#include <string>

namespace soundgen {

/// How the generator reaches outside programs.
struct GenerateOptions {
    /// The speech synthesiser: a path, or a name looked up on PATH.
    std::string espeak = "espeak-ng";
};

}  // namespace soundgen
