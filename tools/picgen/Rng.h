#pragma once
// The generator's own random numbers: the same seed gives the same picture on every
// compiler and library (the standard distributions promise no such thing).

#include <cstdint>

namespace picgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state;
};

/// A hash of a lattice point to [0, 1), for value noise.
inline double LatticeValue(std::int64_t x, std::int64_t y, std::uint64_t seed) {
    Rng rng(seed ^ (static_cast<std::uint64_t>(x) * 0x8DA6B343ull) ^
            (static_cast<std::uint64_t>(y) * 0xD8163841ull));
    return rng.Unit();
}

}  // namespace picgen
