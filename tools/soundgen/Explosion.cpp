/*
 * Mixes an explosion from noise layers and a low thump in one buffer. The defaults set here pass
 * through the LayerParams readers, so a recipe can replace single values before each layer is
 * added. Order matters: crack, blast, boom and rumble are saturated together, the debris joins
 * after that, and the reverb tail is applied to the whole mix.
 */
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"
#include "tools/soundgen/Shaper.h"

namespace soundgen::kinds {

engine::Result<Signal> Explosion(const Input& in) {
    const Params& p = in.params;
    Signal out = in.Buffer(2.6);
    NoiseHit crack{.attack = 0.0005, .decay = 0.02, .gain = 0.8, .frequency = 9000};
    // The filter glides from 3000 towards 400 Hz with a 0.15 s time constant: after 0.15 s it
    // stands near 1360 Hz.
    NoiseHit blast{.attack = 0.002,
                   .decay = 0.25,
                   .gain = 1.0,
                   .color = NoiseColor::PINK,
                   .frequency = 3000,
                   .frequencyEnd = 400,
                   .sweep = 0.15};
    Thump boom{.from = 90, .to = 35, .sweep = 0.12, .attack = 0.004, .decay = 0.45, .gain = 1.2};
    // NoiseHit would run this for 0.03 + 9 * 0.8 = 7.23 s, so the end of the buffer cuts it and
    // Finish fades what still sounds there.
    NoiseHit rumble{.attack = 0.03,
                    .decay = 0.8,
                    .gain = 1.0,
                    .color = NoiseColor::BROWN,
                    .frequency = 300,
                    .frequencyEnd = 120,
                    .sweep = 0.5};
    layers::ReadNoiseHit(p.Child("crack"), crack).AddTo(out, in.SeedFor(1));
    layers::ReadNoiseHit(p.Child("blast"), blast).AddTo(out, in.SeedFor(2));
    layers::ReadThump(p.Child("boom"), boom).AddTo(out);
    layers::ReadNoiseHit(p.Child("rumble"), rumble).AddTo(out, in.SeedFor(3));
    shaper::Saturate(out, static_cast<float>(p.Number("drive", 4.0, 0, 50)));
    // Debris lands after the blast and is heard clean over the rumble.
    layers::ReadGrainCloud(p.Child("debris"), GrainCloud{.start = 0.05,
                                                         .length = 1.8,
                                                         .rate = 120,
                                                         .fade = 0.5,
                                                         .frequencyLow = 500,
                                                         .frequencyHigh = 6000,
                                                         .grainDecay = 0.006,
                                                         .gain = 0.35})
        .AddTo(out, in.SeedFor(4));
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.85, .damping = 0.5, .mix = 0.4}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
