#pragma once
// Waveshaping: saturation for weight, folding and clipping for grit.

#include "tools/soundgen/Signal.h"

namespace soundgen::shaper {

/// tanh saturation scaled so full scale stays full scale; `drive` <= 1 leaves the sample alone.
float SoftClip(float x, float drive);
/// Sine wavefolding: past full scale the wave folds back, adding dense upper harmonics.
float Fold(float x, float drive);
/// Saturates a whole signal in place, normalising it to unit peak first so `drive` means the
/// same thing whatever level the layers summed to.
void Saturate(Signal& signal, float drive);

}  // namespace soundgen::shaper
