#pragma once
// Vowel colours as formants of a large adult throat: what makes a groan say "ooh" or "aah".

#include <array>
#include <optional>
#include <string_view>

namespace soundgen {

/// Four formants of one vowel: centre frequencies and bandwidths in Hz, relative levels.
struct Vowel {
    std::array<double, 4> frequency;
    std::array<double, 4> bandwidth;
    std::array<double, 4> level;

    /// The vowel named "a", "e", "i", "o", "u", "uh" (open schwa), "er" (throaty, tongue
    /// pulled back) or "ae"; empty for any other name.
    static std::optional<Vowel> Named(std::string_view name);
    /// Straight-line blend: `u` = 0 gives `a`, 1 gives `b`.
    static Vowel Blend(const Vowel& a, const Vowel& b, double u);
};

}  // namespace soundgen
