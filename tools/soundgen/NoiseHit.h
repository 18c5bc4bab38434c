#pragma once
// A burst of filtered noise with a percussive envelope: cracks, bodies of shots, the scuff of
// a shoe, the spray of an explosion.

#include <cstdint>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

/// Settings of one noise burst; times in seconds, frequencies in Hz.
struct NoiseHit {
    double start = 0.0;
    double attack = 0.001;
    double decay = 0.05;  ///< time constant of the amplitude decay
    double gain = 1.0;
    NoiseColor color = NoiseColor::WHITE;
    FilterType filter = FilterType::LOWPASS;
    double frequency = 4000.0;  ///< filter frequency at the onset
    double frequencyEnd = 0.0;  ///< frequency the filter glides to; 0 keeps it still
    double sweep = 0.05;        ///< time constant of the glide
    double q = 0.707;

    /// Adds the burst into `signal`, drawing its noise from `seed`.
    void AddTo(Signal& signal, std::uint64_t seed) const;
};

}  // namespace soundgen
