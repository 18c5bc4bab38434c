#pragma once
// First-order smoothing filter: gentle tone tilt, DC removal, control-signal smoothing.

#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// One-pole lowpass; its complement gives the matching highpass.
class OnePole {
public:
    OnePole() = default;
    /// Corner at `frequency` Hz.
    explicit OnePole(double frequency) { SetFrequency(frequency); }

    /// Moves the corner to `frequency` Hz.
    void SetFrequency(double frequency) {
        coefficient = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * frequency / SAMPLE_RATE));
    }
    /// Lowpassed sample.
    float Lowpass(float x) { return state += coefficient * (x - state); }
    /// Highpassed sample (input minus its lowpass).
    float Highpass(float x) { return x - Lowpass(x); }

private:
    float coefficient = 1.0f;
    float state = 0.0f;
};

}  // namespace soundgen
