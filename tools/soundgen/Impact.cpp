/*
 * Layers a blow from a thump and several noise bursts, saturates them together, then adds debris
 * and a room tail. Thump, body and smack sound by default; squelch, crack, rumble and debris start
 * at zero gain, and a recipe switches them on by setting one. Each random layer has its own fixed
 * salt, so enabling one leaves the random draws of the others unchanged.
 */
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"
#include "tools/soundgen/Shaper.h"

namespace soundgen::kinds {

engine::Result<Signal> Impact(const Input& in) {
    const Params& p = in.params;
    Signal out = in.Buffer(0.8);
    layers::ReadThump(
        p.Child("thump"),
        Thump{.from = 110, .to = 40, .sweep = 0.03, .attack = 0.002, .decay = 0.12, .gain = 1.0})
        .AddTo(out);
    layers::ReadNoiseHit(
        p.Child("body"),
        NoiseHit{.attack = 0.002, .decay = 0.08, .gain = 0.8, .color = NoiseColor::BROWN, .frequency = 600})
        .AddTo(out, in.SeedFor(1));
    layers::ReadNoiseHit(p.Child("smack"), NoiseHit{.attack = 0.0005,
                                                    .decay = 0.012,
                                                    .gain = 0.5,
                                                    .color = NoiseColor::PINK,
                                                    .filter = FilterType::BANDPASS,
                                                    .frequency = 1200,
                                                    .q = 0.8})
        .AddTo(out, in.SeedFor(2));
    // Flesh: a resonant band that drops as the tissue gives way.
    layers::ReadNoiseHit(p.Child("squelch"), NoiseHit{.attack = 0.003,
                                                      .decay = 0.07,
                                                      .gain = 0.0,
                                                      .color = NoiseColor::PINK,
                                                      .filter = FilterType::BANDPASS,
                                                      .frequency = 1400,
                                                      .frequencyEnd = 350,
                                                      .sweep = 0.05,
                                                      .q = 3})
        .AddTo(out, in.SeedFor(3));
    // NoiseHit returns at once on zero gain, so an unused layer costs nothing.
    layers::ReadNoiseHit(
        p.Child("crack"),
        NoiseHit{
            .attack = 0.0002, .decay = 0.005, .gain = 0.0, .filter = FilterType::HIGHPASS, .frequency = 3000})
        .AddTo(out, in.SeedFor(4));
    // Added before the saturation, so a loud rumble also pushes the thump and body harder into it.
    // With the default 0.4 s decay it is still at about 14 percent of its peak when a 0.8 s buffer
    // ends.
    layers::ReadNoiseHit(
        p.Child("rumble"),
        NoiseHit{.attack = 0.01, .decay = 0.4, .gain = 0.0, .color = NoiseColor::BROWN, .frequency = 200})
        .AddTo(out, in.SeedFor(5));
    shaper::Saturate(out, static_cast<float>(p.Number("drive", 3.0, 0, 50)));
    // The fields not set here keep GrainCloud's own defaults: 40 grains per second at first, over
    // 0.5 s, which ends at 0.52 s.
    layers::ReadGrainCloud(p.Child("debris"), GrainCloud{.start = 0.02, .gain = 0.0})
        .AddTo(out, in.SeedFor(6));
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.5, .damping = 0.5, .mix = 0.2}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
