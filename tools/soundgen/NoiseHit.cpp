/*
 * Adds a burst of coloured noise to a signal, filtered first and then shaped by a percussive
 * envelope.
 */
#include "tools/soundgen/NoiseHit.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Envelope.h"

namespace soundgen {

void NoiseHit::AddTo(Signal& signal, std::uint64_t seed) const {
    if (gain == 0.0) return;
    Noise noise(color, seed);
    Biquad biquad(filter, frequency, q);
    const bool glides = frequencyEnd > 0.0;
    const std::size_t first = SamplesFor(start);
    // After nine time constants the decay is down to about 0.0001, so stopping there is inaudible.
    // Attack 0.002 and decay 0.25 give 2.252 s; the loop also stops at the signal's end.
    const std::size_t length = SamplesFor(attack + 9.0 * decay);
    for (std::size_t i = 0; i < length && first + i < signal.size(); ++i) {
        const double t = TimeOf(i);
        // Retuning every 16 samples is smooth to the ear and keeps the trigonometry cheap.
        if (glides && i % 16 == 0)
            biquad.Set(filter,
                       frequencyEnd + (frequency - frequencyEnd) * std::exp(-t / std::max(sweep, 1e-4)), q);
        const double env = envelope::Percussive(t, attack, decay);
        signal[first + i] += static_cast<float>(gain * env) * biquad.Process(noise.Next());
    }
}

}  // namespace soundgen
