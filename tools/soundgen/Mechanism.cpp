/*
 * Plays a recipe's list of events into one buffer and puts a shared room tail over them. Each
 * event picks one of four types, which decides the layer used and its defaults; the layer's own
 * keys sit directly in the event, beside "type". Events are summed, so they may overlap.
 */
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"

namespace soundgen::kinds {

engine::Result<Signal> Mechanism(const Input& in) {
    const Params& p = in.params;
    Signal out = in.Buffer(0.8);
    const auto events = p.Children("events");
    // This only records the error. The function carries on with an empty loop and returns its
    // buffer, and the failure is reported afterwards.
    if (events.empty()) p.Fail("events", "a mechanism needs at least one event");
    std::uint64_t salt = 1;
    for (const Params& e : events) {
        const std::string type = e.Choice("type", "click", {"click", "clunk", "slide", "rattle"});
        // Seeds follow position in the list, so inserting or removing an event changes the random
        // detail of all those after it.
        const std::uint64_t seed = in.SeedFor(salt++);
        if (type == "click") {
            layers::ReadResonance(e, Resonance{.frequency = 3200, .decay = 0.006, .gain = 0.8, .tick = 0.5})
                .AddTo(out, seed);
        } else if (type == "clunk") {
            // A heavier part seating home: low partials that die fast, and a little weight under them.
            const Resonance clunk = layers::ReadResonance(e, Resonance{.frequency = 420,
                                                                       .ratios = {1.0, 1.7, 2.9, 4.1},
                                                                       .decay = 0.02,
                                                                       .gain = 0.8,
                                                                       .tick = 0.3});
            clunk.AddTo(out, seed);
            const double weight = e.Number("weight", 0.5, 0, 10);
            // Takes its start and gain from the clunk as read from the recipe, so the two stay
            // together: by default the gain is 0.5 * 0.8 = 0.4. A weight of 0 leaves the partials
            // alone.
            Thump{.start = clunk.start,
                  .from = 220,
                  .to = 120,
                  .sweep = 0.01,
                  .decay = 0.02,
                  .gain = weight * clunk.gain}
                .AddTo(out);
        } else if (type == "slide") {
            layers::ReadScrape(e, Scrape{.length = 0.12,
                                         .from = 1200,
                                         .to = 2600,
                                         .q = 3,
                                         .gain = 0.6,
                                         .roughness = 0.6,
                                         .ticks = 40})
                .AddTo(out, seed);
        } else {
            // The remaining type, "rattle": a loose shower of high grains instead of a single
            // contact.
            layers::ReadGrainCloud(e, GrainCloud{.length = 0.2,
                                                 .rate = 60,
                                                 .fade = 0.1,
                                                 .frequencyLow = 2000,
                                                 .frequencyHigh = 7000,
                                                 .grainDecay = 0.003,
                                                 .gain = 0.4})
                .AddTo(out, seed);
        }
    }
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.25, .damping = 0.6, .mix = 0.12}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
