/*
 * Scatters short two-partial resonances over a time span, growing sparser and quieter as it goes.
 */
#include "tools/soundgen/GrainCloud.h"

#include <cmath>

#include "tools/soundgen/Resonance.h"
#include "tools/soundgen/Rng.h"

namespace soundgen {

void GrainCloud::AddTo(Signal& signal, std::uint64_t seed) const {
    if (gain == 0.0 || rate <= 0.0 || length <= 0.0) return;
    Rng rng(seed);
    // A Poisson process whose rate decays: exponential gaps drawn at the current rate.
    double t = 0.0;
    while (true) {
        const double density = std::exp(-t / std::max(fade, 1e-3));
        // The 0.02 floor on density bounds the mean gap: at 40 grains per second it never exceeds
        // 1.25 s.
        t += -std::log(1.0 - rng.Uniform()) / (rate * std::max(density, 0.02));
        if (t >= length) break;
        Resonance grain;
        grain.start = start + t;
        // Equal draws give equal musical steps: between 800 and 5000 Hz, a draw of 0.5 lands on
        // 2000 Hz.
        grain.frequency = frequencyLow * std::pow(frequencyHigh / frequencyLow, rng.Uniform());
        grain.ratios = {1.0, rng.Range(1.3, 2.4)};
        grain.decay = grainDecay * rng.Range(0.6, 1.4);
        grain.gain = gain * std::exp(-t / std::max(fade, 1e-3)) * rng.Range(0.3, 1.0);
        grain.tick = 0.5;
        grain.AddTo(signal, rng.Next());
    }
}

}  // namespace soundgen
