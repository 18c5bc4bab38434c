#pragma once
// A low sine "thump" whose pitch drops as it dies: the weight under shots, steps and impacts.

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// Settings of one thump; times in seconds, frequencies in Hz.
struct Thump {
    double start = 0.0;
    double from = 120.0;  ///< pitch at the onset
    double to = 50.0;     ///< pitch it settles to
    double sweep = 0.04;  ///< time constant of the pitch drop
    double attack = 0.001;
    double decay = 0.1;  ///< time constant of the amplitude decay
    double gain = 1.0;

    /// Adds the thump into `signal`.
    void AddTo(Signal& signal) const;
};

}  // namespace soundgen
