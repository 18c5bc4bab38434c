#pragma once
// The vocal tract of a groan: parallel resonators at a vowel's formants.

#include <array>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Vowel.h"

namespace soundgen {

/// Four band-pass resonators in parallel, retunable while running.
class FormantFilter {
public:
    /// Tunes to `vowel` with every formant scaled by `shift` (below 1: a longer, bigger
    /// throat) and every bandwidth widened by `widen` (above 1: a wetter, slacker sound).
    void Set(const Vowel& vowel, double shift, double widen);
    /// Filters one sample of the voice source.
    float Process(float x);

private:
    std::array<Biquad, 4> bands;
    std::array<float, 4> levels{};
};

}  // namespace soundgen
