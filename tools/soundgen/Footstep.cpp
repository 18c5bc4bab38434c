/*
 * Builds one step from two contacts, heel and toe, plus grit, an optional scuff and a short room
 * tail. The heel's noise and thump are read from the recipe first, and the toe is derived from
 * those results, so a recipe that changes the heel changes the toe with it.
 */
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"

namespace soundgen::kinds {

engine::Result<Signal> Footstep(const Input& in) {
    const Params& p = in.params;
    Signal out = in.Buffer(0.3);
    const NoiseHit heel = layers::ReadNoiseHit(
        p.Child("heel"),
        NoiseHit{.decay = 0.018, .gain = 0.9, .color = NoiseColor::PINK, .frequency = 2500, .q = 0.8});
    const Thump thump = layers::ReadThump(
        p.Child("thump"), Thump{.from = 140, .to = 70, .sweep = 0.01, .decay = 0.025, .gain = 0.7});
    heel.AddTo(out, in.SeedFor(1));
    thump.AddTo(out);

    // The toe lands as a lighter, brighter copy of the heel a few tens of milliseconds later.
    const double gap = p.Number("toeGap", 0.045, 0, 0.3);
    const double toeGain = p.Number("toeGain", 0.55, 0, 4);
    const double brightness = p.Number("toeBrightness", 1.3, 0.1, 10);
    // Copied after the recipe was applied; the offset is relative, so a heel moved to 0.1 s puts
    // the toe at 0.145 s by default.
    NoiseHit toe = heel;
    toe.start += gap, toe.gain *= toeGain, toe.frequency *= brightness;
    // Zero means no glide. Otherwise both ends scale alike, which keeps the shape of the sweep.
    if (toe.frequencyEnd > 0) toe.frequencyEnd *= brightness;
    toe.AddTo(out, in.SeedFor(2));
    Thump toeThump = thump;
    // With the defaults the toe's thump has gain 0.7 * 0.6 * 0.55 = 0.231 and falls from 168 to 84
    // Hz.
    toeThump.start += gap, toeThump.gain *= 0.6 * toeGain, toeThump.from *= 1.2, toeThump.to *= 1.2;
    toeThump.AddTo(out);

    layers::ReadGrainCloud(p.Child("grit"), GrainCloud{.length = 0.12,
                                                       .rate = 150,
                                                       .fade = 0.04,
                                                       .frequencyLow = 1500,
                                                       .frequencyHigh = 7000,
                                                       .grainDecay = 0.0015,
                                                       .gain = 0.15})
        .AddTo(out, in.SeedFor(3));
    // Zero gain by default: a recipe has to raise it for the scuff to be heard.
    layers::ReadScrape(
        p.Child("scuff"),
        Scrape{.length = 0.08, .from = 2000, .to = 1200, .q = 1.2, .gain = 0.0, .roughness = 0.7})
        .AddTo(out, in.SeedFor(4));
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.2, .damping = 0.6, .mix = 0.08}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
