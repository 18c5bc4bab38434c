#include "tools/soundgen/Resonance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Rng.h"

namespace soundgen {

void Resonance::AddTo(Signal& signal, std::uint64_t seed) const {
    if (gain == 0.0) return;
    Rng rng(seed);
    const std::size_t first = SamplesFor(start);
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        const double f = frequency * ratios[k];
        if (f >= 0.45 * SAMPLE_RATE) continue;
        const double tau = decay / std::pow(std::max(ratios[k], 0.01), tilt);
        // Upper partials start a little quieter, with some spread so two clicks never match.
        const double level = gain * rng.Range(0.6, 1.0) / (1.0 + 0.6 * static_cast<double>(k));
        const double phase = rng.Range(0.0, 2.0 * std::numbers::pi);
        const std::size_t length = SamplesFor(0.0003 + 9.0 * tau);
        const double step = 2.0 * std::numbers::pi * f / SAMPLE_RATE;
        for (std::size_t i = 0; i < length && first + i < signal.size(); ++i) {
            const double t = TimeOf(i);
            // A 0.3 ms rise: a partial that starts at full amplitude and odd phase is a click
            // of its own.
            const double env = std::min(1.0, t / 0.0003) * std::exp(-t / tau);
            signal[first + i] +=
                static_cast<float>(level * env * std::sin(phase + step * static_cast<double>(i)));
        }
    }
    if (tick > 0.0) {
        Rng noise = rng.Fork(7);
        Biquad highpass(FilterType::HIGHPASS, std::min(frequency * 1.5, 12000.0), 0.7);
        const std::size_t length = SamplesFor(0.004);
        for (std::size_t i = 0; i < length && first + i < signal.size(); ++i) {
            const double env = std::exp(-TimeOf(i) / 0.0006);
            signal[first + i] += static_cast<float>(gain * tick * env) * highpass.Process(noise.Bipolar());
        }
    }
}

}  // namespace soundgen
