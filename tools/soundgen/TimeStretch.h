#pragma once
// Changing a sound's length without changing its pitch (waveform-similarity overlap-add):
// after a voice is slowed down to lower it, this brings it back to its spoken length.

#include <cstddef>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// `input` stretched or squeezed to `outLength` samples at the same pitch. Each output frame
/// is taken from near where it belongs in the input, at the offset whose waveform best
/// continues the previous frame, so periodic sounds keep their phase and do not warble.
Signal TimeStretch(const Signal& input, std::size_t outLength);

}  // namespace soundgen
