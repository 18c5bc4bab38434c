#pragma once
// Modal ringing: a set of damped partials struck at once. Short and high it is a metal
// click; long with bell ratios it is a ding.

#include <cstdint>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// Settings of one struck resonator; times in seconds, frequencies in Hz.
struct Resonance {
    double start = 0.0;
    double frequency = 3000.0;  ///< frequency of the first partial
    /// Partial frequencies relative to the first; the default is a small steel part's
    /// inharmonic set.
    std::vector<double> ratios = {1.0, 1.51, 2.13, 2.72, 3.61};
    double decay = 0.008;  ///< time constant of the first partial
    double tilt = 1.0;     ///< partial k decays `ratio^tilt` times faster
    double gain = 1.0;
    double tick = 0.3;  ///< level of the noise tick that strikes it

    /// Adds the ringing into `signal`; `seed` sets partial phases, level spread and the tick.
    void AddTo(Signal& signal, std::uint64_t seed) const;
};

}  // namespace soundgen
