/*
 * Writes the slide as filtered noise first, then lays short Resonance clicks over it. The
 * roughness has its own forked stream, but noise and clicks share one, so a change in length also
 * changes the clicks' random values.
 */
#include "tools/soundgen/Scrape.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/OnePole.h"
#include "tools/soundgen/Resonance.h"
#include "tools/soundgen/Rng.h"

namespace soundgen {

void Scrape::AddTo(Signal& signal, std::uint64_t seed) const {
    // The length is a divisor below, so zero must leave here.
    if (gain == 0.0 || length <= 0.0) return;
    Rng rng(seed);
    Rng wobble = rng.Fork(1);
    Biquad band(FilterType::BANDPASS, from, q);
    // Friction level follows a slow random walk: lowpassed noise, rectified.
    OnePole roughFilter(120.0);
    const std::size_t first = SamplesFor(start);
    const std::size_t count = SamplesFor(length);
    // Both ends are held to at least 1 Hz to keep the ratio finite and above zero.
    const double ratio = std::max(to, 1.0) / std::max(from, 1.0);
    // Fade-in and fade-out together take at most half the length, so they cannot overlap.
    const double attack = std::min(0.2 * length, 0.02);
    const double release = std::min(0.3 * length, 0.04);
    for (std::size_t i = 0; i < count && first + i < signal.size(); ++i) {
        const double t = TimeOf(i);
        const double u = t / length;
        // The filter is retuned every 16 samples, about 0.36 ms, to save work. From 600 to 350 Hz,
        // the halfway point is about 458 Hz.
        if (i % 16 == 0) band.Set(FilterType::BANDPASS, from * std::pow(ratio, u), q);
        const float rough = std::min(1.0f, 4.0f * std::abs(roughFilter.Lowpass(wobble.Bipolar())));
        const double level = (1.0 - roughness) + roughness * rough;
        const double env = envelope::Swell(t, length, attack, release);
        signal[first + i] += static_cast<float>(gain * env * level) * band.Process(rng.Bipolar()) * 2.0f;
    }
    // Detents: evenly-ish spaced tiny clicks riding the slide.
    const int tickCount = static_cast<int>(ticks * length);
    // The count is cut to a whole number: 30 ticks per second over 0.25 s give 7. Each click stays
    // within the middle of its own slot, so they keep their order.
    for (int k = 0; k < tickCount; ++k) {
        Resonance click;
        click.start = start + length * (static_cast<double>(k) + rng.Range(0.2, 0.8)) / tickCount;
        click.frequency = std::sqrt(from * to) * 1.8 * rng.Range(0.9, 1.1);
        click.decay = 0.002;
        click.gain = 0.35 * gain;
        click.tick = 0.2;
        click.AddTo(signal, rng.Next());
    }
}

}  // namespace soundgen
