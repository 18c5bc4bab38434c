/*
 * Synthesises a creature's voice from syllables, each a pitched buzz mixed with noise and shaped
 * by vowel formants. Creature reads the clip's settings and its syllables, then Sing adds each
 * syllable into one shared buffer. Saturation and a lowpass then treat the mixed voices, after
 * which clacks and the reverb tail are added. These stages work in place on the same buffer, so
 * their order is part of the sound.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/FormantFilter.h"
#include "tools/soundgen/Kinds.h"
#include "tools/soundgen/LayerParams.h"
#include "tools/soundgen/OnePole.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Shaper.h"

namespace soundgen::kinds {
namespace {

// The voice settings a syllable inherits from the whole clip and may override.
struct Voice {
    double shift = 0.9;
    double widen = 1.3;
    double breath = 0.2;
    double rough = 0.3;
    double jitter = 0.03;
    double shimmer = 0.15;
    double growlRate = 0.0;
    double growlDepth = 0.0;
    double tilt = 800.0;
};

// The values passed in serve as defaults: the clip is read over the built-in ones, and each
// syllable over the clip's result.
Voice ReadVoice(const Params& p, Voice v) {
    v.shift = p.Number("formantShift", v.shift, 0.3, 3);
    v.widen = p.Number("widen", v.widen, 0.2, 10);
    v.breath = p.Number("breath", v.breath, 0, 4);
    v.rough = p.Number("rough", v.rough, 0, 1);
    v.jitter = p.Number("jitter", v.jitter, 0, 0.5);
    v.shimmer = p.Number("shimmer", v.shimmer, 0, 1);
    v.growlRate = p.Number("growlRate", v.growlRate, 0, 200);
    v.growlDepth = p.Number("growlDepth", v.growlDepth, 0, 1);
    v.tilt = p.Number("tilt", v.tilt, 50, 20000);
    return v;
}

// Band-limited step correction for the sawtooth's reset.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// `vowels` must hold at least one entry, since Sing indexes it by size() - 1.
struct Syllable {
    double start, length, gain, attack, release;
    std::vector<Vowel> vowels;
    Curve pitch;
    Voice voice;
};

// Adds to what `out` already holds, so syllables may overlap; anything past the buffer's end is
// dropped.
void Sing(Signal& out, const Syllable& s, Rng rng) {
    const std::size_t first = SamplesFor(s.start);
    const std::size_t count = SamplesFor(s.length);
    const Voice& v = s.voice;
    FormantFilter tract;
    OnePole tiltFilter(v.tilt);
    OnePole wander(15.0);  // slow random drift for pitch jitter and growl rate
    Rng breathNoise = rng.Fork(1);
    Rng drift = rng.Fork(2);
    double phase = rng.Uniform(), growlPhase = rng.Uniform();
    long cycle = 0;
    float cycleGain = 1.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double u = s.length > 0 ? t / s.length : 0.0;
        // The formants are retuned once per 32 samples, which spares the blending work on the
        // others.
        if (i % 32 == 0) {
            // Vowels are spread evenly over the syllable: with three of them, u = 0.25 gives at =
            // 0.5, halfway from the first to the second, and u = 0.75 gives halfway from the
            // second to the third.
            const double at = u * static_cast<double>(s.vowels.size() - 1);
            const std::size_t k = std::min(static_cast<std::size_t>(at), s.vowels.size() - 1);
            const Vowel vowel = k + 1 < s.vowels.size()
                                    ? Vowel::Blend(s.vowels[k], s.vowels[k + 1], at - static_cast<double>(k))
                                    : s.vowels[k];
            tract.Set(vowel, v.shift, v.widen);
        }
        // The clamp bounds the drift, so a jitter of 0.03 moves the pitch by at most 3 percent.
        const double w = std::clamp(4.0 * static_cast<double>(wander.Lowpass(drift.Bipolar())), -1.0, 1.0);
        // The 20 Hz floor also keeps dt above zero, whatever the pitch curve says.
        const double f0 = std::max(20.0, s.pitch.At(u) * (1.0 + v.jitter * w));
        const double dt = f0 / SAMPLE_RATE;
        phase += dt;
        // The gain changes only at the reset, where the corrected sawtooth is near zero, so the
        // step makes no click. With rough at 0.3, odd cycles get 0.7 and even ones 1.0 before
        // shimmer.
        if (phase >= 1.0) {
            phase -= 1.0;
            ++cycle;
            // Every other cycle weaker: period doubling, the rattle of slack, wet vocal folds.
            cycleGain =
                static_cast<float>((cycle % 2 ? 1.0 - v.rough : 1.0) * (1.0 + v.shimmer * rng.Bipolar()));
        }
        const double saw = -(2.0 * phase - 1.0 - PolyBlep(phase, dt));
        const float buzz = static_cast<float>(saw) * cycleGain;
        // A closing glottis rolls off faster than a plain sawtooth: tilt most of it down.
        const float source = 0.35f * buzz + 0.65f * 3.0f * tiltFilter.Lowpass(buzz);
        growlPhase += v.growlRate * (1.0 + 0.3 * w) / SAMPLE_RATE;
        // Swings between 1 - growlDepth and 1, so a depth of 0 leaves the voice unchanged.
        const double growl = 1.0 - v.growlDepth * (0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * growlPhase));
        const float excitation =
            static_cast<float>(growl) * (source + static_cast<float>(v.breath) * breathNoise.Bipolar());
        const double env = s.gain * envelope::Swell(t, s.length, s.attack, s.release);
        out[first + i] += static_cast<float>(env) * tract.Process(excitation);
    }
}

}  // namespace

engine::Result<Signal> Creature(const Input& in) {
    const Params& p = in.params;
    const Voice voice = ReadVoice(p, Voice{});
    std::vector<Syllable> syllables;
    double end = 0.0;
    for (const Params& sp : p.Children("syllables")) {
        Syllable s{.start = sp.Number("start", 0.0, 0, 10),
                   .length = sp.Number("length", 0.5, 0.01, 10),
                   .gain = sp.Number("gain", 1.0, 0, 10),
                   .attack = sp.Number("attack", 0.05, 0, 10),
                   .release = sp.Number("release", 0.15, 0, 10),
                   .vowels = {},
                   .pitch = sp.CurveOf("pitch", Curve(110.0)),
                   .voice = ReadVoice(sp, voice)};
        for (const std::string& name : sp.Texts("vowels", {"uh"})) {
            if (auto vowel = Vowel::Named(name))
                s.vowels.push_back(*vowel);
            else
                sp.Fail("vowels", "unknown vowel \"" + name + "\"");
        }
        // Covers an empty list and one where no name was known, as Sing needs a vowel.
        if (s.vowels.empty()) s.vowels.push_back(*Vowel::Named("uh"));
        // The latest end counts, not the last entry's: syllables ending at 0.8 and 0.5 ask for 0.8
        // + 0.35 = 1.15.
        end = std::max(end, s.start + s.length);
        syllables.push_back(std::move(s));
    }
    if (syllables.empty()) p.Fail("syllables", "a creature needs at least one syllable");

    Signal out = in.Buffer(end + 0.35);
    // Syllables and then clacks take consecutive salts, so inserting a syllable shifts the salt of
    // everything after it, clacks included.
    std::uint64_t salt = 1;
    for (const Syllable& s : syllables) Sing(out, s, Rng(in.SeedFor(salt++)));

    // Runs before the clacks are added, so neither the drive nor the lowpass dulls them; the tail
    // comes last and takes in both.
    shaper::Saturate(out, static_cast<float>(p.Number("drive", 2.5, 0, 50)));
    Biquad tone(FilterType::LOWPASS, p.Number("tone", 5000, 100, 20000), 0.707);
    for (float& s : out) s = tone.Process(s);
    // Teeth snapping shut, for attacks.
    for (const Params& c : p.Children("clacks"))
        layers::ReadResonance(
            c,
            Resonance{.frequency = 1400, .ratios = {1.0, 1.9, 3.1}, .decay = 0.006, .gain = 0.5, .tick = 0.8})
            .AddTo(out, in.SeedFor(salt++));
    layers::ReadTail(p.Child("tail"), Reverb::Tail{.room = 0.35, .damping = 0.5, .mix = 0.12}).AddTo(out);
    return out;
}

}  // namespace soundgen::kinds
