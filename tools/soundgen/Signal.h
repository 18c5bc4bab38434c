#pragma once
// A mono sound at the one sample rate every generated clip uses.

#include <cmath>
#include <cstddef>
#include <vector>

namespace soundgen {

/// Samples per second of every clip the generator writes.
inline constexpr int SAMPLE_RATE = 44100;

/// Mono samples, nominally within [-1, 1] before the final normalisation.
using Signal = std::vector<float>;

/// Number of samples in `seconds` of sound at SAMPLE_RATE, rounded; never negative.
inline std::size_t SamplesFor(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE));
}

/// Time in seconds of sample `index`.
inline double TimeOf(std::size_t index) {
    return static_cast<double>(index) / SAMPLE_RATE;
}

/// Adds `layer` into `target` starting at sample `offset`, growing nothing: samples past the
/// end of `target` are dropped, so a layer can never lengthen a clip by accident.
inline void MixInto(Signal& target, const Signal& layer, std::size_t offset, float gain = 1.0f) {
    for (std::size_t i = 0; i < layer.size() && offset + i < target.size(); ++i)
        target[offset + i] += gain * layer[i];
}

}  // namespace soundgen
