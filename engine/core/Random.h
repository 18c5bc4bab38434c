#pragma once
// The shared random generator (xorshift128). Its sequence depends only on the seed, so
// the same seed replays the same run on every machine.

#include <cstdint>

namespace engine {

class Random {
public:
    /// Reseeds the shared generator.
    static void InitState(int seed);
    /// Integer in [minInclusive, maxExclusive); returns `minInclusive` when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive]; both bounds can come out.
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1], both included.
    static float value();

    /// The generator's raw state, so a caller can save and restore a sequence.
    struct State {
        std::uint32_t x, y, z, w;
    };
    static State GetState() { return state; }
    static void SetState(State s) { state = s; }

private:
    static std::uint32_t Next();
    static inline State state{123456789u, 362436069u, 521288629u, 88675123u};
};

/// The wall clock the game reseeds from.
class Clock {
public:
    /// Millisecond part (0 to 999) of the current local time, or the fixed value tests set.
    static int Millisecond();
    /// Makes Millisecond return `value` (0 to 999) from now on; a negative value restores the clock.
    static void SetFixedMillisecond(int value) { fixed = value; }

private:
    static inline int fixed = -1;
};

}  // namespace engine
