/*
 * Bends samples through tanh or sine curves, one at a time or over a whole signal.
 */
#include "tools/soundgen/Shaper.h"

#include <algorithm>
#include <cmath>

namespace soundgen::shaper {

float SoftClip(float x, float drive) {
    if (drive <= 1.0f) return x;
    return std::tanh(drive * x) / std::tanh(drive);
}

float Fold(float x, float drive) {
    // The constant is half pi: at drive 1 full scale maps to 1, at drive 2 it folds back to 0.
    return std::sin(std::max(drive, 1.0f) * x * 1.5707964f);
}

void Saturate(Signal& signal, float drive) {
    if (drive <= 1.0f) return;
    float peak = 0.0f;
    for (float s : signal) peak = std::max(peak, std::abs(s));
    // Silence has no peak to divide by.
    if (peak <= 0.0f) return;
    for (float& s : signal) s = SoftClip(s / peak, drive);
}

}  // namespace soundgen::shaper
