#include "tools/soundgen/Finish.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/OnePole.h"

namespace soundgen {
namespace {

float Peak(const Signal& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

}  // namespace

engine::Result<Signal> Finish::Apply(Signal signal) const {
    // Brown noise and ring modulation leave slow offsets; a 10 Hz corner removes them and
    // still passes the lowest boom.
    OnePole dc(10.0);
    for (float& s : signal) s = dc.Highpass(s);

    const float peak = Peak(signal);
    if (!(peak > 1e-6f)) return engine::Error{"the clip is silent"};

    const float floor = peak * static_cast<float>(std::pow(10.0, trimBelowDb / 20.0));
    std::size_t first = 0, last = signal.size();
    while (first < last && std::abs(signal[first]) < floor) ++first;
    while (last > first && std::abs(signal[last - 1]) < floor) --last;
    // Keep a couple of milliseconds before the onset, so the fade-in sits on near-silence.
    first -= std::min(first, SamplesFor(0.002));
    // A tail still above the floor at the end of the buffer (or past the length limit) would
    // stop dead; such a clip gets a longer fade that starts where its body ends.
    bool cutShort = last == signal.size();
    last = std::min(signal.size(), last + SamplesFor(0.005));
    const std::size_t limit = first + SamplesFor(std::min(maxDuration, MAX_DURATION));
    if (last > limit) last = limit, cutShort = true;
    Signal clip(signal.begin() + static_cast<long>(first), signal.begin() + static_cast<long>(last));

    std::size_t fadeOutSamples = std::max<std::size_t>(SamplesFor(fadeOut), 1);
    if (cutShort) {
        const float body = peak * static_cast<float>(std::pow(10.0, TAIL_FADE_FROM_DB / 20.0));
        std::size_t bodyEnd = clip.size();
        while (bodyEnd > 0 && std::abs(clip[bodyEnd - 1]) < body) --bodyEnd;
        fadeOutSamples = std::max(fadeOutSamples, clip.size() - bodyEnd);
    }

    const auto fade = [&](std::size_t count, bool atStart) {
        count = std::min(count, clip.size() / 2);
        for (std::size_t i = 0; i < count; ++i) {
            const float g =
                static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / count));
            clip[atStart ? i : clip.size() - 1 - i] *= g;
        }
    };
    fade(std::max<std::size_t>(SamplesFor(fadeIn), 1), true);
    fade(fadeOutSamples, false);

    const float clipPeak = Peak(clip);
    if (!(clipPeak > 1e-6f)) return engine::Error{"the clip is silent"};
    const float gain = static_cast<float>(PEAK) / clipPeak;
    for (float& s : clip) s *= gain;
    return clip;
}

}  // namespace soundgen
