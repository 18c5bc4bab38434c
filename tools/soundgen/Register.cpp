/*
 * Mixes a cash register out of layers in one buffer: key clicks, a bell, a sliding drawer, coins
 * and the drawer's stop. Each layer has its defaults here and passes them to a reader with the
 * recipe's child object of the same name. The order of the dry layers does not matter because they
 * only add, but the tail must come last, since it reverberates what the buffer holds by then.
 */
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"

namespace soundgen::kinds {

engine::Result<Signal> Register(const Input& in) {
    const Params& p = in.params;
    Signal out = in.Buffer(1.8);
    // Keys take salts 1, 2, 3 and so on, while the later layers use fixed salts from 100. Adding a
    // key therefore leaves the noise of bell, drawer, coins and stop unchanged, as long as there
    // are fewer than 100 keys.
    std::uint64_t salt = 1;
    const Resonance key{
        .frequency = 1800, .ratios = {1.0, 1.6, 2.3}, .decay = 0.01, .gain = 0.5, .tick = 0.6};
    const auto keys = p.Children("keys");
    // Without a key list, two presses are played 90 ms apart, the second slightly lower (1650 Hz
    // against 1800 Hz). A list replaces both of them instead of adding to them.
    if (keys.empty()) {
        Resonance first = key, second = key;
        second.start = 0.09, second.frequency = 1650;
        first.AddTo(out, in.SeedFor(salt++));
        second.AddTo(out, in.SeedFor(salt++));
    }
    for (const Params& k : keys) layers::ReadResonance(k, key).AddTo(out, in.SeedFor(salt++));

    // The tilt makes high partials die sooner: the one at ratio 5.4 gets 0.6 / 5.4^0.7, about 0.18
    // s, against 0.6 s for the first.
    layers::ReadResonance(p.Child("bell"), Resonance{.start = 0.2,
                                                     .frequency = 1760,
                                                     .ratios = {1.0, 2.0, 2.76, 4.07, 5.4},
                                                     .decay = 0.6,
                                                     .tilt = 0.7,
                                                     .gain = 0.8,
                                                     .tick = 0.3})
        .AddTo(out, in.SeedFor(100));
    layers::ReadScrape(p.Child("drawer"), Scrape{.start = 0.3,
                                                 .length = 0.25,
                                                 .from = 600,
                                                 .to = 350,
                                                 .q = 1.5,
                                                 .gain = 0.5,
                                                 .roughness = 0.7,
                                                 .ticks = 30})
        .AddTo(out, in.SeedFor(101));
    // By default the coins start at 0.35 s, while the drawer is still sliding (0.3 to 0.55 s).
    layers::ReadGrainCloud(p.Child("coins"), GrainCloud{.start = 0.35,
                                                        .length = 0.35,
                                                        .rate = 80,
                                                        .fade = 0.15,
                                                        .frequencyLow = 3000,
                                                        .frequencyHigh = 9000,
                                                        .grainDecay = 0.012,
                                                        .gain = 0.3})
        .AddTo(out, in.SeedFor(102));
    // The drawer hitting its end stop.
    const Resonance stop = layers::ReadResonance(p.Child("stop"), Resonance{.start = 0.55,
                                                                            .frequency = 260,
                                                                            .ratios = {1.0, 1.8, 2.7},
                                                                            .decay = 0.03,
                                                                            .gain = 0.6,
                                                                            .tick = 0.4});
    // The default stop time of 0.55 s is the drawer's default start plus length. It is a separate
    // setting, so a recipe that moves the drawer must move the stop too.
    stop.AddTo(out, in.SeedFor(103));
    // The thump takes its start and level from the stop as read, so it follows recipe changes; at
    // the default gain of 0.6 it plays at 0.3.
    Thump{.start = stop.start, .from = 160, .to = 90, .sweep = 0.01, .decay = 0.03, .gain = 0.5 * stop.gain}
        .AddTo(out);
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.3, .damping = 0.5, .mix = 0.12}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
