#pragma once
// A small room: parallel damped combs into series allpasses. Gives shots and impacts the
// tail that places them somewhere instead of in a vacuum.

#include <cstddef>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// Reverberator state; feed it one sample at a time.
class Reverb {
public:
    /// `room` in [0, 1] sets the decay length, `damping` in [0, 1] how fast the highs die.
    Reverb(double room, double damping);
    /// Wet output for one input sample.
    float Process(float x);

    /// A room to put a finished sound in.
    struct Tail {
        double room = 0.5;     ///< decay length, 0 to 1
        double damping = 0.5;  ///< how fast the highs die, 0 to 1
        double mix = 0.0;      ///< wet level added to the dry sound; 0 is no room at all

        /// Adds the reverberated signal to `signal` in place; the tail fills whatever room the
        /// signal already has after its last sound.
        void AddTo(Signal& signal) const;
    };

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t index = 0;
        float filter = 0.0f;
    };
    std::vector<Line> combs;
    std::vector<Line> allpasses;
    float feedback;
    float damp;
};

}  // namespace soundgen
