/*
 * Builds a shot in two stages on one buffer. Crack, blast and thump are summed, saturated and
 * low-passed as one report; then the action noise and whoosh are added untouched by either step,
 * and the tail reverberates everything. Moving a layer across the saturation changes its sound and
 * that of the layers it is mixed with.
 */
#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"
#include "tools/soundgen/Shaper.h"

namespace soundgen::kinds {

engine::Result<Signal> Gunshot(const Input& in) {
    const Params& p = in.params;
    Signal out = in.Buffer(0.8);

    NoiseHit crack{
        .attack = 0.0002, .decay = 0.004, .gain = 0.9, .filter = FilterType::HIGHPASS, .frequency = 2500};
    // The glide's time constant is 30 ms, so by then the filter has dropped from 6000 to about
    // 2780 Hz.
    NoiseHit blast{.attack = 0.0005,
                   .decay = 0.045,
                   .gain = 1.0,
                   .color = NoiseColor::PINK,
                   .frequency = 6000,
                   .frequencyEnd = 900,
                   .sweep = 0.03};
    Thump thump{.from = 180, .to = 60, .sweep = 0.015, .decay = 0.06, .gain = 0.9};
    layers::ReadNoiseHit(p.Child("crack"), crack).AddTo(out, in.SeedFor(1));
    layers::ReadNoiseHit(p.Child("blast"), blast).AddTo(out, in.SeedFor(2));
    layers::ReadThump(p.Child("thump"), thump).AddTo(out);

    // Saturating the report, not the tail, is what makes a shot sound loud at any volume.
    shaper::Saturate(out, static_cast<float>(p.Number("drive", 3.0, 0, 50)));
    // Runs after the saturation so that it also tames the harmonics the drive adds.
    Biquad tone(FilterType::LOWPASS, p.Number("tone", 9000, 100, 20000), 0.707);
    for (float& s : out) s = tone.Process(s);

    // The action cycling and a rocket's flight come after the report, unsaturated.
    layers::ReadResonance(p.Child("action"),
                          Resonance{.start = 0.06, .frequency = 2800, .decay = 0.01, .gain = 0.0})
        .AddTo(out, in.SeedFor(3));
    // Like the action above, silent until the recipe gives it a gain.
    layers::ReadScrape(p.Child("whoosh"),
                       Scrape{.start = 0.02, .length = 0.8, .from = 500, .to = 1800, .q = 1.2, .gain = 0.0})
        .AddTo(out, in.SeedFor(4));
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.6, .damping = 0.4, .mix = 0.35}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
