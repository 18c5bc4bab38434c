/*
 * Sums four parallel band-passes, each weighted by its formant's level; Set retunes them and
 * Process runs them.
 */
#include "tools/soundgen/FormantFilter.h"

#include <algorithm>

namespace soundgen {

void FormantFilter::Set(const Vowel& vowel, double shift, double widen) {
    for (std::size_t k = 0; k < 4; ++k) {
        const double f = vowel.frequency[k] * shift;
        // Q is centre over bandwidth: 500 Hz with 80 Hz gives 6.25. The 20 Hz floor bounds it.
        const double q = f / std::max(vowel.bandwidth[k] * widen, 20.0);
        bands[k].Set(FilterType::BANDPASS, f, q);
        levels[k] = static_cast<float>(vowel.level[k]);
    }
}

float FormantFilter::Process(float x) {
    float y = 0.0f;
    for (std::size_t k = 0; k < 4; ++k) y += levels[k] * bands[k].Process(x);
    return y;
}

}  // namespace soundgen
