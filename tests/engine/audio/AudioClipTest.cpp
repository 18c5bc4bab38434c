/*
 * Checks how sounds become AudioClip objects: from WAV bytes built in memory, from files below an
 * asset root, from scene JSON and from raw samples. WavLayout describes a sound, MakeWav turns it
 * into bytes, and those go either straight to FromWavBytes or through Write to disk, where Load
 * finds them by name. The asset root and the clip cache outlive a single test, so the ClipFiles
 * fixture sets and clears both around each of its tests.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/reflect/BuildContext.h"
#include "engine/reflect/CheckContext.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A RIFF/WAVE image written field by field, so each test can break exactly one thing.
struct WavLayout {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    // Changes only the header fields derived from it; the samples are written as 16-bit values
    // whatever it says.
    std::uint16_t bits = 16;
    bool extensible = false;
    bool junkBeforeData = false;   // an odd-sized chunk the parser must skip, pad byte included
    bool unknownDataSize = false;  // streaming writers leave 0xFFFFFFFF
    bool noData = false;
    std::vector<std::int16_t> samples;
};

// WAVE numbers are little-endian, so the low byte goes first: 0xFFFE becomes FE FF on a host of
// any byte order.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Appends the chunks in file order and fills in the RIFF size last, since it depends on which
// optional chunks were written.
std::vector<std::uint8_t> MakeWav(const WavLayout& s) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0);  // patched below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, s.extensible ? 40 : 16);
    Put16(out, s.extensible ? 0xFFFE : s.format);
    Put16(out, s.channels);
    Put32(out, s.rate);
    Put32(out, s.rate * s.channels * s.bits / 8);
    Put16(out, static_cast<std::uint16_t>(s.channels * s.bits / 8));
    Put16(out, s.bits);
    if (s.extensible) {
        Put16(out, 22);
        Put16(out, s.bits);
        Put32(out, s.channels == 2 ? 3 : 4);
        Put16(out, s.format);  // sub-format GUID: its first two bytes carry the format tag
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), rest, rest + 14);
    }
    if (s.junkBeforeData) {
        PutTag(out, "LIST");
        // The size counts the three letters but not the zero after them. A parser that moves on by
        // 3 instead of 4 reads the next tag one byte early and misses the data chunk.
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    if (!s.noData) {
        PutTag(out, "data");
        // Size in bytes, two per sample. With the unknown size the samples are still written, so a
        // reader has to take the end of the buffer as the end of the data.
        Put32(out, s.unknownDataSize ? 0xFFFFFFFFu : static_cast<std::uint32_t>(s.samples.size() * 2));
        for (std::int16_t v : s.samples) Put16(out, static_cast<std::uint16_t>(v));
    }
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>((riff >> (8 * i)) & 0xFF);
    return out;
}

// Gives values from -1000 to 999 that do not repeat within 2000 entries, so a shifted, swapped or
// dropped sample shows up in a comparison. It starts -1000, -963, -926 and wraps at index 55,
// where 2035 % 2000 - 1000 is -965.
std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 2000) - 1000);
    return v;
}

class ClipFiles : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    // The cache is emptied so that a clip loaded under an earlier root cannot answer for a new
    // file.
    void SetUp() override {
        root = fs::temp_directory_path() / ("horda_clip_test_" + std::to_string(getpid()));
        fs::create_directories(root / "sounds" / "sub");
        SetAssetRoot(root);
        AudioClip::ClearCache();
    }
    // The root is reset before its folder goes away. remove_all gets an error code so that a
    // failed cleanup does not throw.
    void TearDown() override {
        SetAssetRoot({});
        AudioClip::ClearCache();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(root / "sounds" / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path root;
};

TEST_F(ClipFiles, LoadsByNameOnceWithOrWithoutExtension) {
    WavLayout layout;
    layout.samples = Ramp(800);
    Write("brontal attack 1.wav", MakeWav(layout));
    Write("sub/step-1.wav", MakeWav(layout));

    auto bare = AudioClip::Load("brontal attack 1");
    ASSERT_TRUE(bare) << bare.ErrorText();
    const auto& clip = *bare.Value();
    EXPECT_EQ(clip.name(), "brontal attack 1");
    EXPECT_EQ(clip.frequency(), 8000);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.samples(), 800);
    EXPECT_FLOAT_EQ(clip.length(), 0.1f);
    EXPECT_EQ(clip.pcm(), layout.samples);

    // The cache hands back the very same clip; the file is not read again.
    fs::remove(root / "sounds" / "brontal attack 1.wav");
    auto again = AudioClip::Load("brontal attack 1");
    ASSERT_TRUE(again);
    // bare still owns the first clip, so a newly made one could not have the same address; equal
    // pointers mean the same object.
    EXPECT_EQ(again.Value().get(), bare.Value().get());

    auto withExtension = AudioClip::Load("sub/step-1.wav");
    ASSERT_TRUE(withExtension) << withExtension.ErrorText();
    EXPECT_EQ(withExtension.Value()->samples(), 800);
}

TEST_F(ClipFiles, DecodesOggWhenThereIsNoWav) {
    fs::copy_file(fs::path(HORDA_SOURCE_DIR) / "tests/engine/audio/fixtures/tone.ogg",
                  root / "sounds" / "boom.ogg");
    auto loaded = AudioClip::Load("boom");
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    const auto& clip = *loaded.Value();
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.frequency(), 8000);
    EXPECT_NEAR(clip.length(), 0.25f, 0.01f);
    // A 440 Hz tone at half scale: loud, not silence.
    int peak = 0;
    for (std::int16_t v : clip.pcm()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000);
}

TEST_F(ClipFiles, RefusesNamesOutsideTheFolderAndMissingFiles) {
    WavLayout layout;
    layout.samples = Ramp(8);
    Write("x.wav", MakeWav(layout));
    // Valid sounds just outside the folder: only the refusal keeps them out.
    fs::create_directories(root / "outside");
    for (const fs::path& bait : {root / "x.wav", root / "outside" / "x.wav"}) {
        const auto bytes = MakeWav(layout);
        std::ofstream(bait, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // "sub/../x" leads back to the existing sounds/x.wav, so its refusal must come from the form
    // of the name rather than from a missing file. "nope" is the ordinary missing file, and each
    // failure must carry a message.
    for (const char* name : {"../x", "../outside/x", "/etc/passwd", "sub/../x", "", "nope"}) {
        auto r = AudioClip::Load(name);
        EXPECT_FALSE(r) << name;
        EXPECT_FALSE(r.ErrorText().empty()) << name;
    }
    EXPECT_TRUE(AudioClip::Load("x"));
}

TEST_F(ClipFiles, SceneDataNamesTheClipOfASource) {
    WavLayout layout;
    layout.samples = Ramp(80);
    Write("cash-register.wav", MakeWav(layout));
    const TypeInfo* info = TypeRegistry::Instance().Find("AudioSource");
    ASSERT_NE(info, nullptr);

    const Json good =
        Json::parse(R"({"clip": "cash-register", "volume": 0.5, "loop": true, "spatialBlend": 1})");
    CheckContext check("scenes/test.json");
    ASSERT_TRUE(info->CheckFields(good, check)) << check.ErrorText();
    AudioSource source;
    BuildContext build;
    info->DecodeFields(static_cast<Component*>(&source), good, build);
    ASSERT_NE(source.clip, nullptr);
    EXPECT_EQ(source.clip.get(), AudioClip::Load("cash-register").Value().get());
    EXPECT_EQ(source.volume, 0.5f);
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(source.spatialBlend, 1.0f);

    // Climbing out of the folder refuses the file; a missing sound only empties the field.
    CheckContext climbing("scenes/test.json");
    EXPECT_FALSE(info->CheckFields(Json::parse(R"({"clip": "../secret"})"), climbing));
    EXPECT_NE(climbing.ErrorText().find("/clip"), std::string::npos) << climbing.ErrorText();

    // Capturing starts before the check, so the single entry expected below covers check and
    // decode together: the missing sound is reported once.
    LogCapture log;
    const Json missing = Json::parse(R"({"clip": "not-there"})");
    CheckContext lenient("scenes/test.json");
    ASSERT_TRUE(info->CheckFields(missing, lenient));
    info->DecodeFields(static_cast<Component*>(&source), missing, build);
    // source still held the cash-register clip from the first decode, so null here means the field
    // was cleared, not merely left unset.
    EXPECT_EQ(source.clip, nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::WARNING);
}

struct WavCase {
    const char* name;
    WavLayout layout;
    int channels;  // 0: must be refused
    int frames;
};

// Starts from the default mono 16-bit 8000 Hz layout and lets edit change it. edit is a plain
// function pointer, so lambdas passed here cannot capture; null keeps the defaults.
WavLayout With(std::vector<std::int16_t> samples, void (*edit)(WavLayout&) = nullptr) {
    WavLayout s;
    s.samples = std::move(samples);
    if (edit) edit(s);
    return s;
}

class WavParsing : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavParsing, ReadsOrRefuses) {
    const WavCase& c = GetParam();
    const auto bytes = MakeWav(c.layout);
    auto clip = AudioClip::FromWavBytes(c.name, bytes);
    if (c.channels == 0) {
        EXPECT_FALSE(clip);
        EXPECT_NE(clip.ErrorText().find(c.name), std::string::npos) << clip.ErrorText();
        return;
    }
    ASSERT_TRUE(clip) << clip.ErrorText();
    EXPECT_EQ(clip.Value()->channels(), c.channels);
    EXPECT_EQ(clip.Value()->samples(), c.frames);
    EXPECT_EQ(clip.Value()->frequency(), static_cast<int>(c.layout.rate));
    EXPECT_EQ(clip.Value()->pcm(),
              std::vector<std::int16_t>(c.layout.samples.begin(),
                                        c.layout.samples.begin() + c.frames * c.channels));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, WavParsing,
    ::testing::Values(
        WavCase{"mono", With(Ramp(100)), 1, 100},
        WavCase{"stereo",
                With(Ramp(100),
                     [](WavLayout& s) {
                         s.channels = 2;
                         s.rate = 44100;
                     }),
                2, 50},
        WavCase{"extensible",
                With(Ramp(64),
                     [](WavLayout& s) {
                         s.extensible = true;
                         s.channels = 2;
                     }),
                2, 32},
        WavCase{"junk chunk", With(Ramp(10), [](WavLayout& s) { s.junkBeforeData = true; }), 1, 10},
        WavCase{"streamed", With(Ramp(10), [](WavLayout& s) { s.unknownDataSize = true; }), 1, 10},
        WavCase{"eight bit", With(Ramp(10), [](WavLayout& s) { s.bits = 8; }), 0, 0},
        WavCase{"float",
                With(Ramp(10),
                     [](WavLayout& s) {
                         s.format = 3;
                         s.bits = 32;
                     }),
                0, 0},
        WavCase{"float extensible",
                With(Ramp(10),
                     [](WavLayout& s) {
                         // Here 3 lands in the sub-format while the outer tag is 0xFFFE, so the
                         // sub-format is what marks this row as float.
                         s.format = 3;
                         s.extensible = true;
                     }),
                0, 0},
        WavCase{"three channels", With(Ramp(9), [](WavLayout& s) { s.channels = 3; }), 0, 0},
        WavCase{"no data", With(Ramp(4), [](WavLayout& s) { s.noData = true; }), 0, 0},
        WavCase{"zero rate", With(Ramp(4), [](WavLayout& s) { s.rate = 0; }), 0, 0}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "junk chunk"
        // becomes junk_chunk.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(WavParsingRaw, RefusesWhatIsNotRiffWave) {
    // Twelve bytes, as long as the RIFF tag, size and WAVE tag together, so it is the content and
    // not the length that is wrong.
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    EXPECT_FALSE(AudioClip::FromWavBytes("text", text));
    EXPECT_FALSE(AudioClip::FromWavBytes("empty", {}));
    // A torn last frame is dropped rather than read past the end.
    WavLayout s;
    s.channels = 2;
    // Seven 16-bit samples are 14 bytes; at 4 bytes per stereo frame that is 3 whole frames with 2
    // bytes left over.
    s.samples = Ramp(7);
    auto clip = AudioClip::FromWavBytes("torn", MakeWav(s));
    ASSERT_TRUE(clip) << clip.ErrorText();
    EXPECT_EQ(clip.Value()->samples(), 3);
}

// The arguments are name, interleaved samples, rate and channel count. Nine samples cannot be
// split over two channels, a rate of 0 is refused, and twelve over six divides evenly, so there
// the channel count itself is the reason.
TEST(AudioClipSamples, ChecksShapeOfGeneratedSamples) {
    EXPECT_TRUE(AudioClip::CreateFromSamples("ok", Ramp(10), 22050, 2));
    EXPECT_FALSE(AudioClip::CreateFromSamples("odd", Ramp(9), 22050, 2));
    EXPECT_FALSE(AudioClip::CreateFromSamples("rate", Ramp(10), 0, 1));
    EXPECT_FALSE(AudioClip::CreateFromSamples("six", Ramp(12), 22050, 6));
    auto a = AudioClip::CreateFromSamples("a", Ramp(2), 8000, 1);
    auto b = AudioClip::CreateFromSamples("a", Ramp(2), 8000, 1);
    EXPECT_NE(a.Value()->id(), b.Value()->id());
}

}  // namespace
}  // namespace engine
