// The sound table, how PlaySound picks its source, one-shot overlap, the volumes from the
// settings store, and the crouch boom.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AudioScene.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

using audiotest::AudioScene;
using engine::AudioSource;
using engine::Vector3;

using SoundTable = AudioScene;

// Every name accepted, the field it plays and the resource it is loaded from, as the
// game's data expects them; the table in the code must agree row by row.
struct Row {
    // The exact text callers pass to `PlaySound`; it can differ from the resource name, as "step1"
    // and "step-1" do.
    const char* name;
    // Points at the static field itself, not at a clip, so rows can be compared by address whether
    // or not anything is loaded.
    SoundManager::Clip* field;
    const char* resource;
};
// Built on the first call and shared by the tests that walk the table. Row order matters, because
// the load order is compared index by index.
const std::vector<Row>& ExpectedRows() {
    static const std::vector<Row> rows = {
        {"ele gosta", &SoundManager::eleGostaSound, "ele gosta"},
        {"tome", &SoundManager::tomeSound, "tome"},
        {"ui", &SoundManager::uiSound, "ui"},
        {"brontal bem vindo", &SoundManager::brontalBemVindo, "bem vindo"},
        {"brontal vence", &SoundManager::brontalVence, "frase vence"},
        {"brontalAttack1", &SoundManager::brontalAttack1, "brontal attack 1"},
        {"brontalAttack2", &SoundManager::brontalAttack2, "brontal attack 2"},
        {"brontalAttack3", &SoundManager::brontalAttack3, "brontal attack 3"},
        {"brontalBigAttack1", &SoundManager::brontalBigAttack1, "brontal big attack 1"},
        {"brontalBigAttack2", &SoundManager::brontalBigAttack2, "brontal big attack 2"},
        {"brontalBigAttack3", &SoundManager::brontalBigAttack3, "brontal big attack 3"},
        {"brontalBigAttack4", &SoundManager::brontalBigAttack4, "brontal big attack 4"},
        {"brontalHit1", &SoundManager::brontalHit1, "brontal hit 1"},
        {"brontalHit2", &SoundManager::brontalHit2, "brontal hit 2"},
        {"brontalHit3", &SoundManager::brontalHit3, "brontal hit 3"},
        {"brontalTaunt1", &SoundManager::brontalTaunt1, "se cabelo fosse bom"},
        {"brontalTaunt2", &SoundManager::brontalTaunt2, "tipo vegeta"},
        {"brontalPasso1", &SoundManager::brontalPasso1, "brontal passo 1"},
        {"brontalPasso2", &SoundManager::brontalPasso2, "brontal passo 2"},
        {"brontalPasso3", &SoundManager::brontalPasso3, "brontal passo 3"},
        {"brontalPasso4", &SoundManager::brontalPasso4, "brontal passo 4"},
        {"smashChao", &SoundManager::smashChao, "bate forte chao"},
        {"tiroAssault1", &SoundManager::tiroAssault1, "tiro assault 1"},
        {"tiroPistola1", &SoundManager::tiroPistola1, "tiro pistola 1"},
        {"tiroBazuka1", &SoundManager::tiroBazuka1, "tiro bazuka 1"},
        {"explosao1", &SoundManager::explosao1, "explosao 1"},
        {"step1", &SoundManager::step1, "step-1"},
        {"step2", &SoundManager::step2, "step-2"},
        {"step3", &SoundManager::step3, "step-3"},
        {"step4", &SoundManager::step4, "step-4"},
        {"step5", &SoundManager::step5, "step-5"},
        {"recarregaPisolta1", &SoundManager::recarregaPisolta1, "recarrega-pistol"},
        {"recarregaPisoltaFinal1", &SoundManager::recarregaPisoltaFinal1, "recarrega-pistol-final"},
        {"recarregaAssault1", &SoundManager::recarregaAssault1, "recarrega-assault"},
        {"recarregaAssaultFinal1", &SoundManager::recarregaAssaultFinal1, "recarrega-assault-final"},
        {"recarregaBazuka1", &SoundManager::recarregaBazuka1, "recarrega-bazuka"},
        {"chineloShot", &SoundManager::chineloShot, "chinelo-shot"},
        {"cashRegister", &SoundManager::cashRegister, "cash-register"},
        {"zAttack1", &SoundManager::zAttack1, "zombie-attack-1"},
        {"zAttack2", &SoundManager::zAttack2, "zombie-attack-2"},
        {"zAttack3", &SoundManager::zAttack3, "zombie-attack-3"},
        {"zAttack4", &SoundManager::zAttack4, "zombie-attack-4"},
        {"zAttack5", &SoundManager::zAttack5, "zombie-attack-5"},
        {"zPersegue1", &SoundManager::zPersegue1, "zombie-persegue-1"},
        {"zPersegue2", &SoundManager::zPersegue2, "zombie-persegue-2"},
        {"zPersegue3", &SoundManager::zPersegue3, "zombie-persegue-3"},
        {"zPersegue4", &SoundManager::zPersegue4, "zombie-persegue-4"},
        {"zPersegue5", &SoundManager::zPersegue5, "zombie-persegue-5"},
        {"zPersegue6", &SoundManager::zPersegue6, "zombie-persegue-6"},
        {"zPersegue7", &SoundManager::zPersegue7, "zombie-persegue-7"},
        {"zPersegue8", &SoundManager::zPersegue8, "zombie-persegue-8"},
        {"zPersegue9", &SoundManager::zPersegue9, "zombie-persegue-9"},
        {"zPersegue10", &SoundManager::zPersegue10, "zombie-persegue-10"},
        {"boomEffect", &SoundManager::boomEffect, "boom"},
    };
    return rows;
}

TEST_F(SoundTable, HoldsTheFiftyFourNamesInLoadOrder) {
    const auto& rows = ExpectedRows();
    // Must stop the test on a mismatch, since the loop below indexes the table by the row count.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(SoundManager::SOUND_COUNT));
    const auto& table = SoundManager::Table();
    std::set<const SoundManager::Clip*> fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(table[i].name, rows[i].name);
        EXPECT_EQ(table[i].clip, rows[i].field);
        EXPECT_EQ(table[i].resource, rows[i].resource);
        EXPECT_EQ(SoundManager::Find(rows[i].name), rows[i].field);
        // Collects field addresses; two names wired to one field would leave this set smaller than
        // the row list.
        fields.insert(table[i].clip);
    }
    EXPECT_EQ(fields.size(), rows.size()) << "two names share a clip field";
}

// Runs against the real asset root, unlike the tests that swap in long silent clips. Missing files
// are gathered and reported together, so one run lists every absent resource instead of stopping
// at the first.
TEST_F(SoundTable, EveryNameResolvesToItsLoadedClip) {
    CreateManager();
    std::vector<std::string> missing;
    for (const Row& row : ExpectedRows()) {
        const SoundManager::Clip* clip = SoundManager::Find(row.name);
        // Two different failures count as missing: the name is not in the table, or its field
        // holds no clip. Skipping the row also keeps the checks below from dereferencing null.
        if (!clip || !*clip) {
            missing.push_back(row.resource);
            continue;
        }
        // A loaded clip carries its resource name, so "brontalTaunt1" must yield a clip called "se
        // cabelo fosse bom".
        EXPECT_EQ((*clip)->name(), row.resource);
        EXPECT_GT((*clip)->length(), 0.0f) << row.name;
    }
    std::string list;
    for (const auto& m : missing) list += " \"" + m + "\"";
    EXPECT_TRUE(missing.empty()) << missing.size() << " clips were not loaded from " << HORDA_TEST_ASSET_ROOT
                                 << "/sounds:" << list;
}

TEST_F(SoundTable, AMissingClipIsReportedOnceAndItsNamePlaysNothing) {
    // Both roots have to lead nowhere and the cache has to be emptied, or clips could still be
    // found and no warning would appear. The capture starts before the manager is created because
    // loading logs at that point.
    engine::SetAssetRoot(std::filesystem::path(HORDA_TEST_ASSET_ROOT) / "no-such-folder");
    engine::SetGeneratedAssetRoot(std::filesystem::path(HORDA_TEST_ASSET_ROOT) / "no-such-folder");
    engine::AudioClip::ClearCache();
    engine::LogCapture log;
    CreateManager();
    engine::SetGeneratedAssetRoot({});
    engine::AudioClip::ClearCache();  // the next test loads the real clips again
    int warnings = 0;
    for (const auto& entry : log.Entries())
        if (entry.level == engine::LogLevel::WARNING) ++warnings;
    // One warning stands for the whole table, not one per absent clip.
    EXPECT_EQ(warnings, 1);
    // The clip fields are static, so this also shows that loading clears whatever an earlier test
    // in the same process left there.
    EXPECT_EQ(SoundManager::step1, nullptr);
    SoundManager::PlaySound("step1", nullptr);
    EXPECT_EQ(Shared().voiceCount(), 0);
}

class SoundNames : public AudioScene {};

// Names match exactly: case, inner spaces and trailing spaces all count. Resource names such as
// "boom" and "step-1" are refused too, although the clips behind them play under "boomEffect" and
// "step1".
TEST_F(SoundNames, OnlyExactTableNamesPlay) {
    CreateManagerWithLongClips();
    struct Case {
        const char* name;
        bool plays;
    };
    const Case cases[] = {
        {"step1", true},           {"step5", true},  {"boomEffect", true},   {"ele gosta", true},
        {"step0", false},          {"step6", false}, {"Step1", false},       {"BrontalAttack1", false},
        {"brontalattack1", false}, {"boom", false},  {"step-1", false},      {"elegosta", false},
        {"ele gosta ", false},     {"", false},      {"zPersegue11", false}, {"zAttack01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's voice. The clips last ten seconds, so without this the count
        // would carry over and a refused name would seem to play.
        Shared().Stop();
        SoundManager::PlaySound(c.name, nullptr);
        EXPECT_EQ(Shared().voiceCount(), c.plays ? 1 : 0);
    }
}

using PlaySoundSource = AudioScene;

// The second source exists only to show that a null argument selects the manager's source and not
// just any source in the scene.
TEST_F(PlaySoundSource, NoSourceMeansTheManagersOwn) {
    CreateManagerWithLongClips();
    AudioSource& other = CreateSource();
    SoundManager::PlaySound("brontalAttack1", nullptr);
    EXPECT_EQ(OneShots(Shared()), std::vector<const engine::AudioClip*>{SoundManager::brontalAttack1.get()});
    EXPECT_EQ(other.voiceCount(), 0);
}

// The expected gain is 0.5 * 1/4 = 0.125: the source stands 4 units away with a minimum distance
// of 1. The effects volume adds no factor because the empty settings store leaves it at 1.
TEST_F(PlaySoundSource, AGivenSourcePlaysAtItsPositionAndSettings) {
    CreateManagerWithLongClips();
    AudioSource& boss = CreateSource("boss");
    boss.volume = 0.5f;
    boss.spatialBlend = 1.0f;
    boss.minDistance = 1.0f;
    boss.transform().SetPosition(Vector3(4.0f, 0.0f, 0.0f));  // the ears sit at the origin, facing +Z

    SoundManager::PlaySound("brontalAttack1", boss);
    EXPECT_EQ(Shared().voiceCount(), 0);
    const auto voices = world.VoicesOf(boss);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].oneShot);
    EXPECT_EQ(voices[0].clip, SoundManager::brontalAttack1);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.5f * 0.25f);  // its volume times 1/distance
    EXPECT_GT(voices[0].direction.x, 0.9f);         // on the listener's right
}

TEST_F(PlaySoundSource, ARemovedSourceFallsBackToTheShared) {
    CreateManagerWithLongClips();
    AudioSource& gone = CreateSource();
    engine::Ref<AudioSource> ref(gone);
    engine::Destroy(gone.gameObject());
    // A frame runs before the reference is checked, so the removal has taken effect and `ref`
    // reads as null. `PlaySound` then treats it like a missing source.
    runtime.Step();
    ASSERT_EQ(ref, nullptr);
    SoundManager::PlaySound("tome", ref);
    EXPECT_EQ(OneShots(Shared()), std::vector<const engine::AudioClip*>{SoundManager::tomeSound.get()});
}

TEST_F(PlaySoundSource, BeforeAnyManagerNothingPlays) {
    // `audioSrc` is static and may still be set from an earlier test in the same process, so it is
    // cleared by hand to recreate the state before any manager exists.
    SoundManager::audioSrc = nullptr;
    AudioSource& source = CreateSource();
    SoundManager::PlaySound("tome", nullptr);  // no shared source: quietly nothing
    EXPECT_EQ(world.VoiceCount(), 0);
    EXPECT_EQ(source.voiceCount(), 0);
}

using OneShot = AudioScene;

// Playing the same clip twice adds two voices rather than restarting one, and neither replaces the
// looping music. The checks rely on voice order: the main clip first, then the one-shots.
TEST_F(OneShot, TwoCallsInOneFrameOverlapAndKeepTheMainClip) {
    CreateManagerWithLongClips();
    AudioSource& source = CreateSource();
    source.clip = audiotest::LongClip("music");
    source.loop = true;
    source.Play();
    SoundManager::PlaySound("zAttack2", source);
    SoundManager::PlaySound("zAttack2", source);
    runtime.Step();
    const auto voices = world.VoicesOf(source);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_EQ(voices[0].clip->name(), "music");
    EXPECT_EQ(voices[1].clip, SoundManager::zAttack2);
    EXPECT_EQ(voices[2].clip, SoundManager::zAttack2);
}

using Volumes = AudioScene;

TEST_F(Volumes, StoredVolumesReachTheListenerAndTheSources) {
    // Both values go into the store before the manager is created, since it applies them to the
    // audio world as it starts.
    store->SetFloat("masterVolume", 0.5f);
    store->SetFloat("effectsVolume", 0.25f);
    CreateManagerWithLongClips();
    EXPECT_FLOAT_EQ(world.masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(world.effectsVolume(), 0.25f);
    AudioSource& source = CreateSource();
    source.volume = 0.8f;
    SoundManager::PlaySound("ui", source);
    // The gain is 0.8 * 0.25 = 0.2. The master volume of 0.5 is not part of a voice's gain;
    // including it would give 0.1.
    EXPECT_FLOAT_EQ(world.VoicesOf(source).at(0).gain, 0.8f * 0.25f);
}

TEST_F(Volumes, DefaultToFullAndSettersStoreAndApply) {
    // Starting the world at 0.1 makes the defaults visible: a reading of 1 afterwards proves the
    // manager applied them, rather than the world having been at full volume already.
    world.SetMasterVolume(0.1f);
    world.SetEffectsVolume(0.1f);
    SoundManager& manager = CreateManagerWithLongClips();
    EXPECT_FLOAT_EQ(world.masterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(world.effectsVolume(), 1.0f);

    manager.ChangeMasterVolume(0.3f);
    // 1.7 is limited to 1 before it is stored, so the store and the audio world end up with the
    // same value.
    SoundManager::SetEffectsVolume(1.7f);  // a slider past its end
    EXPECT_FLOAT_EQ(store->GetFloat("masterVolume"), 0.3f);
    EXPECT_FLOAT_EQ(store->GetFloat("effectsVolume"), 1.0f);
    EXPECT_FLOAT_EQ(world.masterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(world.effectsVolume(), 1.0f);
}

// No manager is needed, as the getters are static and read the store directly. A number out of
// range is clamped, so -3 gives 0, while text that is no number falls back to the default of 1.
TEST_F(Volumes, DamagedStoredValuesAreBroughtIntoRange) {
    store->SetFloat("masterVolume", -3.0f);
    store->SetString("effectsVolume", "loud");
    EXPECT_FLOAT_EQ(SoundManager::GetMasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::GetEffectsVolume(), 1.0f);
}

class CrouchBoom : public audiotest::KeyboardAudioScene {
protected:
    // Counts the shared source's one-shots whose clip is the boom, compared by pointer. The clips
    // outlast the test, so the result is the total number of booms so far, not those started in
    // the latest frame.
    int Booms() {
        int n = 0;
        for (const auto* clip : OneShots(Shared())) n += clip == SoundManager::boomEffect.get() ? 1 : 0;
        return n;
    }
};

// Input is read once per frame, so each key change is followed by a step before counting. The
// first step, with no key down, shows that starting up makes no boom.
TEST_F(CrouchBoom, EachPressBoomsOnceOnTheSharedSource) {
    runtime.Step();
    EXPECT_EQ(Booms(), 0);

    backend.PressKey(engine::Key::LEFT_CTRL);
    runtime.Step();
    EXPECT_EQ(Booms(), 1);
    for (int i = 0; i < 5; ++i) runtime.Step();  // held: no more
    EXPECT_EQ(Booms(), 1);

    backend.ReleaseKey(engine::Key::LEFT_CTRL);
    runtime.Step();
    EXPECT_EQ(Booms(), 1);  // the release is silent
    backend.PressKey(engine::Key::LEFT_CTRL);
    runtime.Step();
    EXPECT_EQ(Booms(), 2);
    // Counting voices across the whole world shows that the two booms are the only sounds, with no
    // copy on another source.
    EXPECT_EQ(world.VoiceCount(), 2);
}

}  // namespace
