#pragma once
// The last steps every clip goes through, whatever made it: no DC, no silence padding,
// no clicks at either end, a common peak level, a bounded length.

#include "engine/core/Result.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

/// How a raw synthesised signal becomes a finished clip.
struct Finish {
    static constexpr double MAX_DURATION = 3.0;  ///< seconds; longer clips are cut (and faded)
    static constexpr double PEAK = 0.8912509;    ///< -1 dBFS
    /// A clip cut off while still sounding fades out from the last moment it was this loud
    /// (dB relative to its peak) to its end.
    static constexpr double TAIL_FADE_FROM_DB = -30.0;

    double fadeIn = 0.002;   ///< seconds of raised-cosine fade at the start
    double fadeOut = 0.015;  ///< seconds of raised-cosine fade at the end
    double trimBelowDb =
        -60.0;  ///< leading and trailing sound quieter than this (relative to the peak) is cut
    double maxDuration = MAX_DURATION;

    /// The finished clip: DC removed, trimmed, cut to length, faded so the first and last
    /// samples are exactly zero (a tail cut off by the buffer or the length limit fades out
    /// over its whole quiet part), scaled to PEAK. A signal with no sound left is an error.
    engine::Result<Signal> Apply(Signal signal) const;
};

}  // namespace soundgen
