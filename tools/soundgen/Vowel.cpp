/*
 * Looks up vowel formant sets by name in a fixed table and interpolates between two of them.
 */
#include "tools/soundgen/Vowel.h"

#include <utility>

namespace soundgen {
namespace {

constexpr std::pair<std::string_view, Vowel> VOWELS[] = {
    {"a", {{730, 1090, 2440, 3400}, {90, 110, 160, 250}, {1.0, 0.50, 0.25, 0.10}}},
    {"e", {{530, 1840, 2480, 3500}, {70, 100, 160, 250}, {1.0, 0.45, 0.30, 0.10}}},
    {"i", {{270, 2290, 3010, 3700}, {60, 100, 160, 250}, {1.0, 0.30, 0.25, 0.10}}},
    {"o", {{570, 840, 2410, 3300}, {80, 90, 160, 250}, {1.0, 0.60, 0.15, 0.08}}},
    {"u", {{300, 870, 2240, 3200}, {60, 90, 160, 250}, {1.0, 0.40, 0.10, 0.05}}},
    {"uh", {{640, 1190, 2390, 3300}, {90, 110, 160, 250}, {1.0, 0.50, 0.20, 0.08}}},
    {"er", {{490, 1350, 1690, 3300}, {110, 120, 140, 250}, {1.0, 0.50, 0.45, 0.10}}},
    {"ae", {{660, 1720, 2410, 3400}, {90, 110, 160, 250}, {1.0, 0.55, 0.30, 0.10}}},
};

}  // namespace

// A linear search with exact, case-sensitive matching; the caller gets its own copy, so changing
// it leaves the table intact.
std::optional<Vowel> Vowel::Named(std::string_view name) {
    for (const auto& [key, vowel] : VOWELS)
        if (key == name) return vowel;
    return std::nullopt;
}

// `u` is not clamped, so values outside 0 to 1 extrapolate. Halfway from "a" to "o" the first
// formant is 730 + (570 - 730) * 0.5 = 650 Hz.
Vowel Vowel::Blend(const Vowel& a, const Vowel& b, double u) {
    Vowel v = a;
    for (std::size_t k = 0; k < 4; ++k) {
        v.frequency[k] = a.frequency[k] + (b.frequency[k] - a.frequency[k]) * u;
        v.bandwidth[k] = a.bandwidth[k] + (b.bandwidth[k] - a.bandwidth[k]) * u;
        v.level[k] = a.level[k] + (b.level[k] - a.level[k]) * u;
    }
    return v;
}

}  // namespace soundgen
