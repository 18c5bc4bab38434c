// The sound generator and the game's recipes: every clip the game loads must exist, be a
// clean mono clip at the common level, and come out the same on every build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Finish.h"
#include "tools/soundgen/Recipe.h"
#include "tools/soundgen/Resample.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/SoundGenerator.h"
#include "tools/soundgen/Wav.h"

namespace {

using soundgen::Finish;
using soundgen::GenerateOptions;
using soundgen::Recipe;
using soundgen::SAMPLE_RATE;
using soundgen::SamplesFor;
using soundgen::Signal;
namespace fs = std::filesystem;

// Every resource name the sound manager loads a clip from.
const std::vector<std::string> RESOURCE_NAMES = {
    "ele gosta",
    "tome",
    "ui",
    "bem vindo",
    "frase vence",
    "brontal attack 1",
    "brontal attack 2",
    "brontal attack 3",
    "brontal big attack 1",
    "brontal big attack 2",
    "brontal big attack 3",
    "brontal big attack 4",
    "brontal hit 1",
    "brontal hit 2",
    "brontal hit 3",
    "se cabelo fosse bom",
    "tipo vegeta",
    "brontal passo 1",
    "brontal passo 2",
    "brontal passo 3",
    "brontal passo 4",
    "bate forte chao",
    "tiro assault 1",
    "tiro pistola 1",
    "tiro bazuka 1",
    "explosao 1",
    "step-1",
    "step-2",
    "step-3",
    "step-4",
    "step-5",
    "recarrega-pistol",
    "recarrega-pistol-final",
    "recarrega-assault",
    "recarrega-assault-final",
    "recarrega-bazuka",
    "chinelo-shot",
    "cash-register",
    "zombie-attack-1",
    "zombie-attack-2",
    "zombie-attack-3",
    "zombie-attack-4",
    "zombie-attack-5",
    "zombie-persegue-1",
    "zombie-persegue-2",
    "zombie-persegue-3",
    "zombie-persegue-4",
    "zombie-persegue-5",
    "zombie-persegue-6",
    "zombie-persegue-7",
    "zombie-persegue-8",
    "zombie-persegue-9",
    "zombie-persegue-10",
    "boom",
};

// Lines spoken in the boss's voice; the other spoken lines keep the synthesiser's own.
const std::set<std::string> BOSS_LINES = {
    "bem vindo",
    "frase vence",
    "se cabelo fosse bom",
    "tipo vegeta",
    "brontal attack 1",
    "brontal attack 2",
    "brontal attack 3",
    "brontal big attack 1",
    "brontal big attack 2",
    "brontal big attack 3",
    "brontal big attack 4",
};
// Together with BOSS_LINES these are the recipes that must be of kind "speech"; a name in neither
// set must not be. A new spoken clip therefore goes into one of the two sets as well as into
// RESOURCE_NAMES.
const std::set<std::string> PLAIN_LINES = {"ele gosta", "tome", "ui"};

GenerateOptions Options() {
    GenerateOptions options;
    options.espeak = HORDA_ESPEAK_NG;
    return options;
}

// The name goes into the path as it stands, spaces included, so "bem vindo" is looked up as "bem
// vindo.json".
fs::path RecipePath(const std::string& name) {
    return fs::path(HORDA_SOUND_RECIPES_DIR) / (name + ".json");
}

// The finished clip of the game recipe `name`; empty (with a failure recorded) if it fails.
Signal Make(const std::string& name) {
    // EXPECT is used with explicit returns because the ASSERT macros cannot be used in a function
    // that returns a value. Callers have to check for an empty clip before they index or measure
    // it.
    auto recipe = Recipe::Load(RecipePath(name));
    EXPECT_TRUE(recipe) << recipe.ErrorText();
    if (!recipe) return {};
    auto clip = soundgen::Generate(recipe.Value(), Options());
    EXPECT_TRUE(clip) << clip.ErrorText();
    return clip ? std::move(clip).Value() : Signal{};
}

// The finished clip of recipe text, or the error text.
engine::Result<Signal> MakeFrom(const std::string& text) {
    // A parse error is rewrapped so that callers see one kind of result whether the recipe failed
    // to parse or failed to generate. The label "test.json" is the file name that BadRecipes
    // expects at the front of the message.
    auto recipe = Recipe::Parse(text, "test.json");
    if (!recipe) return engine::Error{recipe.ErrorText()};
    return soundgen::Generate(recipe.Value(), Options());
}

// Largest absolute sample, so a negative swing counts like a positive one; an empty signal gives
// 0.
float Peak(const Signal& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

// Works on the half-open range from..to, with `to` cut to the clip's length. Ten times the log of
// the mean square equals twenty times the log of the RMS: a constant 0.5 has mean square 0.25 and
// reads about -6 dB. The added 1e-20 keeps the log finite, so silence or an empty range reads -200
// dB.
double RmsDb(const Signal& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return 10.0 * std::log10(sum / static_cast<double>(std::max<std::size_t>(to - from, 1)) + 1e-20);
}

// Level in dB of 64 equal slices of the clip: its shape over time, whatever its length, so
// a copy played faster or slower has the same shape.
std::vector<double> Shape(const Signal& s) {
    // Slice k runs from size * k / 64 to size * (k + 1) / 64 in whole numbers, so each slice
    // starts where the last one ended and no sample is lost: with 1000 samples the first is 0 to
    // 14 and the second 15 to 30. The floor of -60 dB keeps silent slices, which would read -200,
    // from swamping the mean distance between two shapes.
    std::vector<double> shape(64);
    for (std::size_t k = 0; k < shape.size(); ++k)
        shape[k] = std::max(-60.0, RmsDb(s, s.size() * k / shape.size(), s.size() * (k + 1) / shape.size()));
    return shape;
}

// Zero crossings per second: rises with the brightness of a sound.
double CrossingRate(const Signal& s) {
    // Zero counts as not negative, so a run of zeros adds no crossings of its own. A pure tone
    // crosses twice a cycle: 100 Hz gives about 200 per second.
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    return static_cast<double>(crossings) * SAMPLE_RATE / static_cast<double>(s.size());
}

// ---------------------------------------------------------------------------------------------
// The recipe folder is the list of clips.

TEST(SoundRecipes, EveryResourceNameHasAParsingRecipeOfAKnownKind) {
    // Walks the folder rather than the list of names, so a stray file is checked as strictly as an
    // expected one.
    const auto kinds = soundgen::GeneratorKinds();
    std::set<std::string> stems;
    // Maps each seed to the first recipe seen with it, so that a clash can name both files.
    std::map<std::uint64_t, std::string> seeds;
    for (const auto& entry : fs::directory_iterator(HORDA_SOUND_RECIPES_DIR)) {
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        EXPECT_EQ(entry.path().extension(), ".json");
        stems.insert(stem);
        auto recipe = Recipe::Load(entry.path());
        ASSERT_TRUE(recipe) << recipe.ErrorText();
        const Recipe& r = recipe.Value();
        EXPECT_EQ(r.name, stem) << "the clip is written under the file's name";
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), r.kind), kinds.end()) << r.kind;
        // Two recipes sharing a seed draw the same noise: the "variants" would sound alike.
        auto [at, fresh] = seeds.emplace(r.seed, stem);
        EXPECT_TRUE(fresh) << "seed " << r.seed << " is also used by " << at->second;

        const bool spoken = BOSS_LINES.contains(stem) || PLAIN_LINES.contains(stem);
        EXPECT_EQ(r.kind == "speech", spoken);
        if (spoken) {
            // Leaving the voice out counts as "pt-br"; naming another one fails.
            EXPECT_EQ(r.params.value("voice", std::string("pt-br")), "pt-br");
            // The "deep" block has to be there for the boss's lines and absent from the plain
            // ones, so a missing block and an extra block both fail.
            EXPECT_EQ(r.params.contains("deep"), BOSS_LINES.contains(stem));
        }
    }
    // Comparing whole sets catches both directions: a name without a recipe, and a recipe that no
    // name asks for.
    EXPECT_EQ(stems, std::set<std::string>(RESOURCE_NAMES.begin(), RESOURCE_NAMES.end()));
}

// Looks at the files on disk and generates nothing, so it needs the sounds to be built first. The
// samples are not compared with the recipes here; just the format and the length are checked.
TEST(SoundRecipes, TheBuildGeneratedEveryClip) {
    for (const auto& name : RESOURCE_NAMES) {
        SCOPED_TRACE(name);
        const fs::path path = fs::path(HORDA_SOUNDS_DIR) / (name + ".wav");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path << " is missing: build the horda_sounds target";
        // Stream-buffer iterators copy the raw bytes without skipping whitespace. The extra
        // parentheses around the first one keep the line from being parsed as a function
        // declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        auto wav = soundgen::Wav::Decode(bytes, path.string());
        ASSERT_TRUE(wav) << wav.ErrorText();
        EXPECT_EQ(wav.Value().channels, 1);
        EXPECT_EQ(wav.Value().sampleRate, SAMPLE_RATE);
        EXPECT_EQ(wav.Value().bitsPerSample, 16);
        EXPECT_GT(wav.Value().samples.size(), SamplesFor(0.05));
        EXPECT_LE(wav.Value().samples.size(), SamplesFor(Finish::MAX_DURATION));
    }
}

// ---------------------------------------------------------------------------------------------
// Finished clips, one of each kind of sound.

class FinishedClip : public testing::TestWithParam<const char*> {};

// Generates the clip afresh from its recipe, then checks level, ends, encoding and repeatability
// in turn. The empty check comes first because front() and back() need at least one sample.
TEST_P(FinishedClip, IsAShortCleanNormalisedRepeatableMonoClip) {
    const Signal clip = Make(GetParam());
    ASSERT_FALSE(clip.empty());

    EXPECT_GE(clip.size(), SamplesFor(0.05));
    EXPECT_LE(clip.size(), SamplesFor(Finish::MAX_DURATION));
    EXPECT_NEAR(Peak(clip), Finish::PEAK, 1e-4);
    EXPECT_GT(RmsDb(clip), -35.0) << "hardly audible";

    // No click at either end: it starts and stops at silence and stays near it for a while.
    EXPECT_EQ(clip.front(), 0.0f);
    EXPECT_EQ(clip.back(), 0.0f);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_LT(std::abs(clip[i]), 0.02f) << "sample " << i;
        EXPECT_LT(std::abs(clip[clip.size() - 1 - i]), 0.02f) << "sample " << i << " from the end";
    }

    // The file the build writes: 16-bit mono at the common rate, the same samples.
    auto wav = soundgen::Wav::Decode(soundgen::Wav::Encode(clip, SAMPLE_RATE), "encoded");
    ASSERT_TRUE(wav) << wav.ErrorText();
    EXPECT_EQ(wav.Value().channels, 1);
    EXPECT_EQ(wav.Value().sampleRate, SAMPLE_RATE);
    EXPECT_EQ(wav.Value().bitsPerSample, 16);
    ASSERT_EQ(wav.Value().samples.size(), clip.size());
    // Looks at one sample in 97, enough to catch a shift or a wrong scale along the whole clip
    // without thousands of checks. The tolerance is two steps of 16-bit audio, a step being
    // 1/32768.
    for (std::size_t i = 0; i < clip.size(); i += 97)
        EXPECT_NEAR(wav.Value().samples[i], clip[i], 1.0f / 16384);

    // Runs load and generation a second time and compares the floats exactly, with no tolerance:
    // state carried over from the first run, or an unseeded random source, would show here.
    EXPECT_EQ(Make(GetParam()), clip) << "the same recipe must give the same samples";
}

INSTANTIATE_TEST_SUITE_P(Sounds, FinishedClip,
                         testing::Values("tiro assault 1", "tiro pistola 1", "tiro bazuka 1", "chinelo-shot",
                                         "recarrega-assault", "recarrega-pistol-final", "explosao 1", "boom",
                                         "step-3", "cash-register", "zombie-attack-3", "zombie-persegue-8",
                                         "brontal passo 2", "brontal hit 3", "bate forte chao", "ele gosta",
                                         "brontal big attack 2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so each other character becomes an underscore: "tiro assault 1"
                             // gives "tiro_assault_1".
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// ---------------------------------------------------------------------------------------------
// Variants of one sound are different sounds, not one sound replayed at another speed.

struct VariantGroup {
    // The common start of the recipe names, with its trailing dash or space, to which the numbers
    // 1 to count are appended: "step-" with a count of 5 covers step-1 to step-5.
    const char* base;
    int count;
    // Footsteps of one foot on one floor share most of their weight, so they may look more
    // alike than two zombies.
    double maxLikeness = 0.5;
};

// Level in dB of each octave band from 100 Hz to 12.8 kHz, relative to the loudest: the
// clip's tone colour.
std::vector<double> Bands(const Signal& s) {
    // The centre frequency doubles from 100 to 12800 Hz, which gives eight bands. The filter is
    // made anew for each band because a biquad remembers earlier samples, and leftovers from one
    // band would leak into the next.
    std::vector<double> bands;
    for (double f = 100.0; f <= 12800.0; f *= 2.0) {
        soundgen::Biquad band(soundgen::FilterType::BANDPASS, f, 1.4);
        Signal filtered(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) filtered[i] = band.Process(s[i]);
        bands.push_back(RmsDb(filtered));
    }
    // Taking the loudest band as 0 dB removes the overall level, so two clips that differ in
    // volume alone get the same colour. Bands more than 60 dB below it are all set to -60.
    const double loudest = *std::max_element(bands.begin(), bands.end());
    for (double& b : bands) b = std::max(-60.0, b - loudest);
    return bands;
}

// Mean absolute difference, in dB when fed from Shape or Bands. `b` must have at least as many
// entries as `a`; both helpers return a fixed number. For {0, -6} and {0, -12} the result is 3.
double MeanDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) sum += std::abs(a[k] - b[k]);
    return sum / static_cast<double>(a.size());
}

// How much `b`, played faster or slower to last as long as `a`, looks like `a`: 1 for the
// same sound at another speed, near 0 for unrelated sounds.
double SpeedChangedLikeness(const Signal& a, const Signal& b) {
    // The tiny starting energies keep the division at the end defined when one of the clips is
    // silent.
    double dot = 0.0, ea = 1e-20, eb = 1e-20;
    // Maps the first sample to the first and the last to the last: with 5 samples in `a` and 9 in
    // `b` the step is 2. Both clips need at least two samples, or the sizes minus one and minus
    // two below break down.
    const double step = static_cast<double>(b.size() - 1) / static_cast<double>(a.size() - 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double at = static_cast<double>(i) * step;
        // Capped at the last but one sample so that k + 1 stays inside `b`. At the very end k is
        // size - 2 and u is 1, which reads exactly the last sample.
        const auto k = std::min(static_cast<std::size_t>(at), b.size() - 2);
        const double u = at - static_cast<double>(k);
        const double v = b[k] + u * (b[k + 1] - b[k]);
        dot += a[i] * v, ea += static_cast<double>(a[i]) * a[i], eb += v * v;
    }
    // Dividing by both energies cancels any difference in volume, and the absolute value makes an
    // inverted copy count as the same sound. The clips are compared start to start; no time shift
    // is tried.
    return std::abs(dot) / std::sqrt(ea * eb);
}

// Checks the measure before the variants rely on it: copies shifted in either direction must score
// above 0.9, and two unrelated sounds below 0.2, well under the limits of 0.5 and 0.7 used for the
// groups.
TEST(SoundVariantMeasure, SeesThroughAChangeOfSpeed) {
    const Signal step = Make("step-1");
    const Signal groan = Make("zombie-persegue-1");
    ASSERT_FALSE(step.empty() || groan.empty());
    EXPECT_GT(SpeedChangedLikeness(step, soundgen::resample::ChangeSpeed(step, 1.0)), 0.9);
    EXPECT_GT(SpeedChangedLikeness(groan, soundgen::resample::ChangeSpeed(groan, -2.0)), 0.9);
    EXPECT_LT(SpeedChangedLikeness(step, groan), 0.2);
}

class Variants : public testing::TestWithParam<VariantGroup> {};

// Loads the whole group first and then compares each pair once, since b starts after a: ten clips
// make 45 pairs.
TEST_P(Variants, AreDifferentSoundsNotOneReplayedAtAnotherSpeed) {
    const VariantGroup& g = GetParam();
    std::vector<Recipe> recipes;
    std::vector<Signal> clips;
    // Recipe names count from 1 and the vectors from 0, hence the + 1 in the trace of the pair
    // being compared.
    for (int i = 1; i <= g.count; ++i) {
        const std::string name = g.base + std::to_string(i);
        auto recipe = Recipe::Load(RecipePath(name));
        ASSERT_TRUE(recipe) << recipe.ErrorText();
        recipes.push_back(recipe.Value());
        clips.push_back(Make(name));
        ASSERT_FALSE(clips.back().empty());
    }
    for (std::size_t a = 0; a < clips.size(); ++a) {
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            SCOPED_TRACE(std::string(g.base) + std::to_string(a + 1) + " vs " + std::to_string(b + 1));
            // Another seed alone only reshuffles the noise: a variant is made differently.
            EXPECT_NE(recipes[a].params, recipes[b].params);
            EXPECT_LT(SpeedChangedLikeness(clips[a], clips[b]), g.maxLikeness);
            // The two distances are added so that variants may differ mostly in their course over
            // time or mostly in tone: a shape difference of 1 dB passes with a colour difference
            // of 2.5 dB.
            const double shape = MeanDistance(Shape(clips[a]), Shape(clips[b]));
            const double colour = MeanDistance(Bands(clips[a]), Bands(clips[b]));
            EXPECT_GT(shape + colour, 3.0)
                << "shape differs by " << shape << " dB, colour by " << colour << " dB";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, Variants,
                         testing::Values(VariantGroup{"step-", 5, 0.7}, VariantGroup{"zombie-attack-", 5},
                                         VariantGroup{"zombie-persegue-", 10},
                                         VariantGroup{"brontal passo ", 4, 0.7},
                                         VariantGroup{"brontal hit ", 3}, VariantGroup{"brontal attack ", 3},
                                         VariantGroup{"brontal big attack ", 4}),
                         [](const testing::TestParamInfo<VariantGroup>& info) {
                             // Drops spaces and dashes instead of replacing them, so "brontal big
                             // attack " becomes "brontalbigattack". The results must stay
                             // distinct, because GoogleTest refuses duplicate names within a
                             // suite.
                             std::string name;
                             for (const char* c = info.param.base; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// ---------------------------------------------------------------------------------------------
// The generator itself.

TEST(SoundGenerator, TheBossVoiceIsDeeperThanThePlainOne) {
    // Both recipes share these words and this pitch, so the "deep" and "tail" settings are what
    // sets them apart. Seven semitones down is a factor of 2^(-7/12), about 0.67; the limit of 0.8
    // below leaves room for speech not being a pure tone.
    const std::string line = R"("text": "Bem-vindo ao meu território!", "pitch": 40)";
    auto plain = MakeFrom(R"({"name": "x", "kind": "speech", "params": {)" + line + "}}");
    auto deep = MakeFrom(R"({"name": "x", "kind": "speech", "params": {)" + line +
                         R"(, "deep": {"semitones": -7, "drive": 1, "growl": 0}, "tail": {"mix": 0}}})");
    ASSERT_TRUE(plain) << plain.ErrorText();
    ASSERT_TRUE(deep) << deep.ErrorText();
    // Lowered seven semitones, the voice crosses zero about two thirds as often.
    EXPECT_LT(CrossingRate(deep.Value()), 0.8 * CrossingRate(plain.Value()));
    // Brought back to about its spoken length.
    EXPECT_NEAR(static_cast<double>(deep.Value().size()) / static_cast<double>(plain.Value().size()), 1.0,
                0.15);
}

TEST(SoundGenerator, SeedsChangeTheNoiseButNotTheSound) {
    // Builds the same recipe text with nothing but the seed changed. The samples must then differ
    // while the length stays equal, so a seed may not influence timing.
    const auto withSeed = [](int seed) {
        return MakeFrom(R"({"name": "x", "kind": "footstep", "seed": )" + std::to_string(seed) + "}");
    };
    auto a = withSeed(1), b = withSeed(2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Value(), b.Value());
    EXPECT_EQ(a.Value().size(), b.Value().size());
}

struct BadRecipe {
    // The recipe text, and below it a fragment that the message has to contain. The fragment need
    // not be the full message, so the wording around it may change.
    const char* text;
    const char* error;
};

class BadRecipes : public testing::TestWithParam<BadRecipe> {};

// MakeFrom hands back errors from parsing and from generation in the same form, so a case need not
// say which of the two stages rejects it. The file label must come first in either case.
TEST_P(BadRecipes, FailNamingTheFileAndTheSetting) {
    auto clip = MakeFrom(GetParam().text);
    ASSERT_FALSE(clip);
    EXPECT_TRUE(clip.ErrorText().starts_with("test.json: ")) << clip.ErrorText();
    EXPECT_NE(clip.ErrorText().find(GetParam().error), std::string::npos) << clip.ErrorText();
}

// Each recipe carries one fault, so the expected fragment can come from nothing else. For a nested
// setting the fragment spells out the path, with list positions counted from 0 as in
// params.events[0].
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipes,
    testing::Values(
        BadRecipe{R"({"name": "x", "kind": "gunshot")", "not valid JSON"},
        BadRecipe{R"({"name": "x", "kind": "gunshot", "colour": 1})", "colour: unknown key"},
        BadRecipe{R"({"kind": "gunshot"})", "name: expected a non-empty string"},
        BadRecipe{R"({"name": "x", "kind": "gunshot", "seed": -1})", "seed: expected a whole number"},
        BadRecipe{R"({"name": "x", "kind": "laser"})", "unknown generator \"laser\""},
        BadRecipe{R"({"name": "x", "kind": "gunshot", "params": {"crack": {"decya": 0.1}}})",
                  "params.crack.decya: unknown parameter"},
        BadRecipe{R"({"name": "x", "kind": "gunshot", "params": {"drive": -1}})",
                  "params.drive: must be within"},
        BadRecipe{R"({"name": "x", "kind": "gunshot", "params": {"tone": "bright"}})",
                  "params.tone: expected a number"},
        BadRecipe{R"({"name": "x", "kind": "mechanism", "params": {"events": [{"type": "boing"}]}})",
                  "params.events[0].type"},
        BadRecipe{
            R"({"name": "x", "kind": "mechanism", "params": {"events": [{"type": "click", "weight": 1}]}})",
            "params.events[0].weight: unknown parameter"},
        BadRecipe{R"({"name": "x", "kind": "mechanism"})", "params.events: a mechanism needs"},
        BadRecipe{R"({"name": "x", "kind": "creature", "params": {"syllables": [{"vowels": ["q"]}]}})",
                  "unknown vowel \"q\""},
        BadRecipe{R"({"name": "x", "kind": "speech", "params": {}})", "params.text: expected the words"},
        BadRecipe{R"({"name": "x", "kind": "speech", "params": {"text": "-v"}})", "may not start with '-'"},
        BadRecipe{R"({"name": "x", "kind": "speech", "params": {"text": "oi", "deep": {"semitone": 1}}})",
                  "params.deep.semitone: unknown parameter"},
        BadRecipe{R"({"name": "x", "kind": "speech", "params": {"text": "oi", "voice": "xx-nowhere"}})",
                  "voice does not exist"}));

TEST(SoundFinish, ATailCutOffByTheBufferFadesOutOverItsQuietPart) {
    // A loud hit, then a long quiet tail that is still sounding when the buffer ends.
    soundgen::Rng rng(5);
    // Noise at full strength for 0.1 seconds, then at a hundredth of that, 40 dB lower, to the end
    // of the buffer. The fixed seed makes the levels measured below repeatable.
    Signal raw(SamplesFor(0.6));
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = rng.Bipolar() * (i < SamplesFor(0.1) ? 1.0f : 0.01f);
    auto clip = Finish{}.Apply(raw);
    ASSERT_TRUE(clip) << clip.ErrorText();
    const Signal& c = clip.Value();
    // Two windows of 0.05 seconds, one soon after the hit and one at the very end. The raw tail
    // has the same strength in both, so a drop of more than 10 dB must come from Finish.
    const double tailStart = RmsDb(c, SamplesFor(0.12), SamplesFor(0.17));
    const double tailEnd = RmsDb(c, c.size() - SamplesFor(0.05), c.size());
    EXPECT_LT(tailEnd, tailStart - 10.0) << "the tail stops dead instead of fading";
    EXPECT_GT(RmsDb(c, 0, SamplesFor(0.1)), -6.0) << "the fade must leave the body alone";
}

TEST(SoundFinish, TrimsSilenceAndRefusesAnEmptyClip) {
    Signal raw(SamplesFor(1.0), 0.0f);
    // A full second of zeros has nothing to keep, so it must come back as an error and not as an
    // empty or silent clip.
    EXPECT_FALSE(Finish{}.Apply(raw));
    // Adds 0.1 seconds of tone in the middle of the same buffer, with silence on both sides.
    for (std::size_t i = SamplesFor(0.4); i < SamplesFor(0.5); ++i)
        raw[i] = static_cast<float>(0.3 * std::sin(0.05 * static_cast<double>(i)));
    auto clip = Finish{}.Apply(raw);
    ASSERT_TRUE(clip) << clip.ErrorText();
    // Under 0.2 seconds shows that most of the 0.9 seconds of silence went; over 0.1 shows that
    // the tone was not cut into. The peak check then shows that 0.3 was brought to the common
    // level.
    EXPECT_LT(clip.Value().size(), SamplesFor(0.2));
    EXPECT_GT(clip.Value().size(), SamplesFor(0.1));
    EXPECT_NEAR(Peak(clip.Value()), Finish::PEAK, 1e-4);
}

TEST(SoundWav, ReadsAStreamedFileWhoseSizesOverrunItsBytes) {
    // What a synthesiser writing to a pipe produces: it cannot go back to fill in the sizes.
    auto bytes = soundgen::Wav::Encode(Signal{0.0f, 0.5f, -0.5f, 0.25f}, 22050);
    // In the usual 44-byte WAV header, byte 4 starts the RIFF size and byte 40 the size of the
    // data. Four bytes of 0xff claim about 4 GB in each, so the decoder must go by the bytes it
    // really has and still find the four samples.
    for (std::size_t at : {std::size_t{4}, std::size_t{40}})
        bytes[at] = bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0xff;
    auto wav = soundgen::Wav::Decode(bytes, "pipe");
    ASSERT_TRUE(wav) << wav.ErrorText();
    EXPECT_EQ(wav.Value().sampleRate, 22050);
    ASSERT_EQ(wav.Value().samples.size(), 4u);
    EXPECT_NEAR(wav.Value().samples[1], 0.5f, 1e-4f);
    EXPECT_NEAR(wav.Value().samples[2], -0.5f, 1e-4f);
}

}  // namespace
