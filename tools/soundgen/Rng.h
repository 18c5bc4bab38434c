#pragma once
// Deterministic random numbers for sound synthesis. The generator's own algorithm
// (xoshiro256**) instead of the standard distributions, whose output differs between
// standard libraries: the same recipe and seed must give the same bytes everywhere.

#include <cstdint>

namespace soundgen {

/// Seeded pseudo-random stream; copies continue independently from the same state.
class Rng {
public:
    /// Starts the stream for `seed`; every seed (zero included) gives a usable stream.
    explicit Rng(std::uint64_t seed);

    /// Next raw 64-bit value.
    std::uint64_t Next();
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// Uniform in [-1, 1).
    float Bipolar() { return static_cast<float>(2.0 * Uniform() - 1.0); }
    /// A separate stream derived from this one's seed and `salt`, so one layer's draws never
    /// shift another's when a recipe gains or loses a layer.
    Rng Fork(std::uint64_t salt) const;

private:
    std::uint64_t seed;
    std::uint64_t state[4];
};

}  // namespace soundgen
