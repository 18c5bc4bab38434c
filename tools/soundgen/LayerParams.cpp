/*
 * Overlays recipe values on a layer's defaults. Each reader takes the layer by value, passes every
 * field's current value as the fallback for its key, and returns the changed copy, so the caller's
 * defaults stay as they were. The ranges given here are the limits a recipe has to keep to.
 */
#include "tools/soundgen/LayerParams.h"

namespace soundgen::layers {
namespace {

constexpr double MAX_TIME = 10.0;
constexpr double MAX_FREQUENCY = 20000.0;

// Any name but the two tested becomes a low-pass, so a new filter type needs a line here, one in
// FilterName and an entry in ReadNoiseHit's list.
FilterType FilterNamed(const std::string& name) {
    if (name == "highpass") return FilterType::HIGHPASS;
    if (name == "bandpass") return FilterType::BANDPASS;
    return FilterType::LOWPASS;
}

// The reverse of FilterNamed: turns a layer's default into the text that Choice takes as its
// fallback.
const char* FilterName(FilterType type) {
    switch (type) {
        case FilterType::HIGHPASS:
            return "highpass";
        case FilterType::BANDPASS:
            return "bandpass";
        default:
            return "lowpass";
    }
}

const char* ColorName(NoiseColor color) {
    switch (color) {
        case NoiseColor::PINK:
            return "pink";
        case NoiseColor::BROWN:
            return "brown";
        default:
            return "white";
    }
}

}  // namespace

Thump ReadThump(const Params& p, Thump b) {
    b.start = p.Number("start", b.start, 0, MAX_TIME);
    b.from = p.Number("from", b.from, 1, MAX_FREQUENCY);
    b.to = p.Number("to", b.to, 1, MAX_FREQUENCY);
    b.sweep = p.Number("sweep", b.sweep, 0, MAX_TIME);
    b.attack = p.Number("attack", b.attack, 0, MAX_TIME);
    b.decay = p.Number("decay", b.decay, 0, MAX_TIME);
    b.gain = p.Number("gain", b.gain, 0, 10);
    return b;
}

NoiseHit ReadNoiseHit(const Params& p, NoiseHit b) {
    b.start = p.Number("start", b.start, 0, MAX_TIME);
    b.attack = p.Number("attack", b.attack, 0, MAX_TIME);
    b.decay = p.Number("decay", b.decay, 0, MAX_TIME);
    b.gain = p.Number("gain", b.gain, 0, 10);
    // Dereferencing is valid only while each name Choice can return is known to NoiseColorNamed,
    // so keep this list and that function in step.
    b.color = *NoiseColorNamed(p.Choice("color", ColorName(b.color), {"white", "pink", "brown"}));
    b.filter = FilterNamed(p.Choice("filter", FilterName(b.filter), {"lowpass", "highpass", "bandpass"}));
    b.frequency = p.Number("frequency", b.frequency, 10, MAX_FREQUENCY);
    // The lower limit is 0, not 10 as for frequency, because 0 tells NoiseHit to hold its filter
    // still.
    b.frequencyEnd = p.Number("frequencyEnd", b.frequencyEnd, 0, MAX_FREQUENCY);
    b.sweep = p.Number("sweep", b.sweep, 0, MAX_TIME);
    b.q = p.Number("q", b.q, 0.1, 50);
    return b;
}

Resonance ReadResonance(const Params& p, Resonance b) {
    b.start = p.Number("start", b.start, 0, MAX_TIME);
    b.frequency = p.Number("frequency", b.frequency, 10, MAX_FREQUENCY);
    // The one setting here read as a list, and without a range.
    b.ratios = p.Numbers("ratios", b.ratios);
    b.decay = p.Number("decay", b.decay, 0, MAX_TIME);
    b.tilt = p.Number("tilt", b.tilt, 0, 4);
    b.gain = p.Number("gain", b.gain, 0, 10);
    b.tick = p.Number("tick", b.tick, 0, 10);
    return b;
}

Scrape ReadScrape(const Params& p, Scrape b) {
    b.start = p.Number("start", b.start, 0, MAX_TIME);
    b.length = p.Number("length", b.length, 0, MAX_TIME);
    b.from = p.Number("from", b.from, 10, MAX_FREQUENCY);
    b.to = p.Number("to", b.to, 10, MAX_FREQUENCY);
    b.q = p.Number("q", b.q, 0.1, 50);
    b.gain = p.Number("gain", b.gain, 0, 10);
    b.roughness = p.Number("roughness", b.roughness, 0, 1);
    b.ticks = p.Number("ticks", b.ticks, 0, 1000);
    return b;
}

GrainCloud ReadGrainCloud(const Params& p, GrainCloud b) {
    b.start = p.Number("start", b.start, 0, MAX_TIME);
    b.length = p.Number("length", b.length, 0, MAX_TIME);
    b.rate = p.Number("rate", b.rate, 0, 5000);
    b.fade = p.Number("fade", b.fade, 0, MAX_TIME);
    // The limit above zero matters because GrainCloud divides by this value. Low and high may come
    // in either order, since the pitch is interpolated between them.
    b.frequencyLow = p.Number("frequencyLow", b.frequencyLow, 10, MAX_FREQUENCY);
    b.frequencyHigh = p.Number("frequencyHigh", b.frequencyHigh, 10, MAX_FREQUENCY);
    b.grainDecay = p.Number("grainDecay", b.grainDecay, 0, 1);
    b.gain = p.Number("gain", b.gain, 0, 10);
    return b;
}

Reverb::Tail ReadTail(const Params& p, Reverb::Tail b) {
    b.room = p.Number("room", b.room, 0, 1);
    b.damping = p.Number("damping", b.damping, 0, 1);
    b.mix = p.Number("mix", b.mix, 0, 4);
    return b;
}

}  // namespace soundgen::layers
