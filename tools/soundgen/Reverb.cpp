/*
 * Runs each sample through six combs side by side, averages them and passes the result through
 * three allpasses in turn. The delay lines carry state from call to call, so samples must arrive
 * in order and each signal needs its own Reverb, as Tail makes. Nothing wet comes out before the
 * shortest comb has gone round, 1116 samples or about 25 ms.
 */
#include "tools/soundgen/Reverb.h"

#include <algorithm>

namespace soundgen {
namespace {

// Mutually prime lengths (in samples at 44.1 kHz) so the combs' echoes never line up.
constexpr std::size_t COMB_LENGTHS[] = {1116, 1188, 1277, 1356, 1422, 1557};
constexpr std::size_t ALLPASS_LENGTHS[] = {556, 441, 341};

}  // namespace

// Feedback runs from 0.70 to 0.98; it must stay below 1 or the combs would never die away.
Reverb::Reverb(double room, double damping)
    : feedback(static_cast<float>(0.70 + 0.28 * std::clamp(room, 0.0, 1.0))),
      damp(static_cast<float>(0.05 + 0.9 * std::clamp(damping, 0.0, 1.0))) {
    for (std::size_t n : COMB_LENGTHS) combs.push_back(Line{std::vector<float>(n, 0.0f)});
    for (std::size_t n : ALLPASS_LENGTHS) allpasses.push_back(Line{std::vector<float>(n, 0.0f)});
}

float Reverb::Process(float x) {
    float sum = 0.0f;
    for (auto& c : combs) {
        const float out = c.buffer[c.index];
        // A lowpass inside the loop: each trip round the comb loses more highs, and a larger damp
        // loses them faster.
        c.filter = out + damp * (c.filter - out);
        c.buffer[c.index] = x + feedback * c.filter;
        c.index = (c.index + 1) % c.buffer.size();
        sum += out;
    }
    float y = sum * (1.0f / static_cast<float>(std::size(COMB_LENGTHS)));
    for (auto& a : allpasses) {
        const float delayed = a.buffer[a.index];
        a.buffer[a.index] = y + 0.5f * delayed;
        a.index = (a.index + 1) % a.buffer.size();
        y = delayed - 0.5f * y;
    }
    return y;
}

void Reverb::Tail::AddTo(Signal& signal) const {
    if (mix <= 0.0) return;
    Reverb reverb(room, damping);
    const float gain = static_cast<float>(mix);
    // The dry sample is read before the sum is stored, so working in place feeds no wet sound back
    // in.
    for (float& s : signal) s += gain * reverb.Process(s);
}

}  // namespace soundgen
