#pragma once
// Band-limited resampling: rate conversion of speech, and the slowed playback that lowers a
// voice's pitch and formants together.

#include <cstddef>

#include "tools/soundgen/Signal.h"

namespace soundgen::resample {

/// `outLength` samples read from `input` at positions 0, step, 2*step, ... (in input samples)
/// through a windowed-sinc interpolator. A step above 1 lowers the cutoff so nothing folds
/// back; reads outside the input are silence.
Signal ByStep(const Signal& input, double step, std::size_t outLength);

/// `input` recorded at `fromRate` Hz converted to `toRate` Hz, same duration.
Signal ConvertRate(const Signal& input, int fromRate, int toRate);

/// Pitch and formants moved by `semitones` (negative is lower); the length changes by the
/// same ratio, as on a tape played at another speed.
Signal ChangeSpeed(const Signal& input, double semitones);

}  // namespace soundgen::resample
