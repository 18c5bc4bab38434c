#pragma once
// Coloured noise sources: white for cracks and hiss, pink for bodies of sound,
// brown for rumble.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/soundgen/Rng.h"

namespace soundgen {

/// Spectral slope of a noise source.
enum class NoiseColor { WHITE, PINK, BROWN };

/// The colour named "white", "pink" or "brown"; empty for any other name.
std::optional<NoiseColor> NoiseColorNamed(std::string_view name);

/// A noise stream of one colour, roughly within [-1, 1].
class Noise {
public:
    Noise(NoiseColor color, std::uint64_t seed) : color(color), rng(seed) {}
    /// Next sample.
    float Next();

private:
    NoiseColor color;
    Rng rng;
    float b0 = 0, b1 = 0, b2 = 0;
};

}  // namespace soundgen
