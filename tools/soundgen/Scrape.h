#pragma once
// Friction: band-passed noise gliding between two frequencies with a rough, uneven level.
// Slides of a gun's bolt, a drawer on its rails, a shoe dragged on grit.

#include <cstdint>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// Settings of one scrape; times in seconds, frequencies in Hz.
struct Scrape {
    double start = 0.0;
    double length = 0.1;
    double from = 1500.0;  ///< band centre at the start
    double to = 3000.0;    ///< band centre at the end (glides in log frequency)
    double q = 2.0;
    double gain = 1.0;
    double roughness = 0.5;  ///< 0 is a steady hiss, 1 is stuttering friction
    double ticks = 0.0;      ///< detent clicks per second along the way

    /// Adds the scrape into `signal`, drawing its randomness from `seed`.
    void AddTo(Signal& signal, std::uint64_t seed) const;
};

}  // namespace soundgen
