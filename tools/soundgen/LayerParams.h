#pragma once
// Reading layer settings out of recipe parameters. A key that is absent keeps the value the
// generator chose for that layer, so recipes state only what makes their sound different.

#include "tools/soundgen/GrainCloud.h"
#include "tools/soundgen/NoiseHit.h"
#include "tools/soundgen/Params.h"
#include "tools/soundgen/Resonance.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Scrape.h"
#include "tools/soundgen/Thump.h"

namespace soundgen::layers {

/// Keys: start, from, to, sweep, attack, decay, gain.
Thump ReadThump(const Params& p, Thump base);
/// Keys: start, attack, decay, gain, color, filter, frequency, frequencyEnd, sweep, q.
NoiseHit ReadNoiseHit(const Params& p, NoiseHit base);
/// Keys: start, frequency, ratios, decay, tilt, gain, tick.
Resonance ReadResonance(const Params& p, Resonance base);
/// Keys: start, length, from, to, q, gain, roughness, ticks.
Scrape ReadScrape(const Params& p, Scrape base);
/// Keys: start, length, rate, fade, frequencyLow, frequencyHigh, grainDecay, gain.
GrainCloud ReadGrainCloud(const Params& p, GrainCloud base);
/// Keys: room, damping, mix.
Reverb::Tail ReadTail(const Params& p, Reverb::Tail base);

}  // namespace soundgen::layers
