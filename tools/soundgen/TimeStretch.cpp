#include "tools/soundgen/TimeStretch.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {
namespace {

// 35 ms frames hold at least two periods of a voice lowered to 60 Hz; half-frame hops with a
// periodic Hann window overlap-add to a flat gain.
constexpr std::size_t FRAME = 1536;
constexpr std::size_t HOP = FRAME / 2;
constexpr long TOLERANCE = 384;
// Correlation on every other sample and lag: the best match barely moves, the cost quarters.
constexpr std::size_t STRIDE = 2;

float At(const Signal& s, long i) {
    return i >= 0 && i < static_cast<long>(s.size()) ? s[static_cast<std::size_t>(i)] : 0.0f;
}

}  // namespace

Signal TimeStretch(const Signal& input, std::size_t outLength) {
    Signal out(outLength, 0.0f);
    if (input.empty() || outLength == 0) return out;
    std::vector<float> weight(outLength, 0.0f);
    std::vector<float> window(FRAME);
    for (std::size_t n = 0; n < FRAME; ++n)
        window[n] =
            static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / FRAME));

    const double ratio = static_cast<double>(input.size()) / static_cast<double>(outLength);
    long previous = 0;
    for (std::size_t frame = 0; frame * HOP < outLength; ++frame) {
        const long nominal = std::lround(static_cast<double>(frame * HOP) * ratio);
        long chosen = nominal;
        if (frame > 0) {
            // The input that would naturally follow the last frame is the pattern to match.
            const long natural = previous + static_cast<long>(HOP);
            double best = -1e300;
            for (long delta = -TOLERANCE; delta <= TOLERANCE; delta += STRIDE) {
                const long candidate = nominal + delta;
                double dot = 0.0, energy = 1e-9;
                for (std::size_t n = 0; n < FRAME; n += STRIDE) {
                    const float c = At(input, candidate + static_cast<long>(n));
                    dot += static_cast<double>(c) * At(input, natural + static_cast<long>(n));
                    energy += static_cast<double>(c) * c;
                }
                const double score = dot / std::sqrt(energy);
                if (score > best) best = score, chosen = candidate;
            }
        }
        previous = chosen;
        const std::size_t base = frame * HOP;
        for (std::size_t n = 0; n < FRAME && base + n < outLength; ++n) {
            out[base + n] += window[n] * At(input, chosen + static_cast<long>(n));
            weight[base + n] += window[n];
        }
    }
    // Only the first half-frame lacks its overlapping partner; divide it back to unit gain.
    for (std::size_t i = 0; i < outLength; ++i)
        if (weight[i] > 0.05f) out[i] /= weight[i];
    return out;
}

}  // namespace soundgen
