#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"
#include "tools/soundgen/Shaper.h"

namespace soundgen::kinds {

engine::Result<Signal> Slap(const Input& in) {
    const Params& p = in.params;
    Signal out = in.Buffer(0.35);
    // A slap is flat: broadband and over in a few milliseconds, with no pitched ring. The
    // sole's loose end hits a moment after the rest, which is what reads as "slipper".
    NoiseHit smack{.attack = 0.0003,
                   .decay = 0.006,
                   .gain = 1.0,
                   .filter = FilterType::BANDPASS,
                   .frequency = 1800,
                   .q = 0.9};
    NoiseHit flap{.start = 0.012,
                  .attack = 0.0003,
                  .decay = 0.004,
                  .gain = 0.5,
                  .filter = FilterType::BANDPASS,
                  .frequency = 2600,
                  .q = 1.0};
    NoiseHit skin{.attack = 0.0005, .decay = 0.02, .gain = 0.3, .color = NoiseColor::PINK, .frequency = 3500};
    Thump body{.from = 320, .to = 180, .sweep = 0.01, .attack = 0.0005, .decay = 0.012, .gain = 0.5};
    layers::ReadNoiseHit(p.Child("smack"), smack).AddTo(out, in.SeedFor(1));
    layers::ReadNoiseHit(p.Child("flap"), flap).AddTo(out, in.SeedFor(2));
    layers::ReadNoiseHit(p.Child("skin"), skin).AddTo(out, in.SeedFor(3));
    layers::ReadThump(p.Child("body"), body).AddTo(out);
    shaper::Saturate(out, static_cast<float>(p.Number("drive", 2.0, 0, 50)));
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.3, .damping = 0.5, .mix = 0.15}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
