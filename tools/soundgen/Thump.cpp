/*
 * Mixes a decaying sine, its frequency gliding exponentially from one pitch towards another, into
 * samples already in the signal and stops where the signal ends.
 */
#include "tools/soundgen/Thump.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Envelope.h"

namespace soundgen {

void Thump::AddTo(Signal& signal) const {
    if (gain == 0.0) return;
    const std::size_t first = SamplesFor(start);
    // Nine time constants take the decay below -78 dB; nothing audible is cut.
    const std::size_t length = SamplesFor(attack + 9.0 * decay);
    double phase = 0.0;
    for (std::size_t i = 0; i < length && first + i < signal.size(); ++i) {
        const double t = TimeOf(i);
        const double f = to + (from - to) * std::exp(-t / std::max(sweep, 1e-4));
        // Phase is summed sample by sample because the frequency moves; multiplying the current
        // frequency by elapsed time would give the wrong pitch.
        phase += f / SAMPLE_RATE;
        const double env = envelope::Percussive(t, attack, decay);
        signal[first + i] += static_cast<float>(gain * env * std::sin(2.0 * std::numbers::pi * phase));
    }
}

}  // namespace soundgen
