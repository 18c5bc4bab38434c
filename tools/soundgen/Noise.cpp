#include "tools/soundgen/Noise.h"

namespace soundgen {

std::optional<NoiseColor> NoiseColorNamed(std::string_view name) {
    if (name == "white") return NoiseColor::WHITE;
    if (name == "pink") return NoiseColor::PINK;
    if (name == "brown") return NoiseColor::BROWN;
    return std::nullopt;
}

float Noise::Next() {
    const float white = rng.Bipolar();
    switch (color) {
        case NoiseColor::WHITE:
            return white;
        case NoiseColor::PINK:
            // Three leaky integrators at spread corners approximate -3 dB per octave at 44.1 kHz.
            b0 = 0.99765f * b0 + white * 0.0990460f;
            b1 = 0.96300f * b1 + white * 0.2965164f;
            b2 = 0.57000f * b2 + white * 1.0526913f;
            return (b0 + b1 + b2 + white * 0.1848f) * 0.25f;
        case NoiseColor::BROWN:
            // Leaky rather than pure integration keeps the walk from drifting off to a DC offset.
            b0 = (b0 + 0.02f * white) / 1.02f;
            return b0 * 3.5f;
    }
    return white;
}

}  // namespace soundgen
