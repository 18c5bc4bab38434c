#pragma once
// Many tiny struck grains scattered in time, thinning out: debris, gravel crunch, coins.

#include <cstdint>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// Settings of one cloud of grains; times in seconds, frequencies in Hz.
struct GrainCloud {
    double start = 0.0;
    double length = 0.5;          ///< span over which grains fall
    double rate = 40.0;           ///< grains per second at the start
    double fade = 0.25;           ///< time constant of the thinning and quieting
    double frequencyLow = 800.0;  ///< grain pitches spread log-uniformly in [low, high]
    double frequencyHigh = 5000.0;
    double grainDecay = 0.004;  ///< time constant of one grain
    double gain = 0.5;

    /// Adds the grains into `signal`, drawing times, pitches and levels from `seed`.
    void AddTo(Signal& signal, std::uint64_t seed) const;
};

}  // namespace soundgen
