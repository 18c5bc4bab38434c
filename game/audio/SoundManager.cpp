/*
 * Turns a fixed table of sound names into clips and plays them on request. Awake loads each row's
 * resource into the static clip field the row points to, and PlaySound later finds that field by
 * name and plays what it holds at that moment. Volumes take another path: the setters write the
 * settings store, and ApplyVolumes reads the store back and passes both values to the audio world.
 * Clips and shared source are static, so callers need no manager instance, but the shared source
 * is empty until a manager has run Awake.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Reflect.h"
#include "game/player/InputManager.h"

namespace {

using Clip = SoundManager::Clip;

// Built once, on first use; afterwards a lookup is one hash of the name and one full
// comparison, and the views point at the table's literals, so nothing is allocated.
const std::unordered_map<std::string_view, Clip*>& NameMap() {
    static const std::unordered_map<std::string_view, Clip*> map = [] {
        // The map holds the address of each clip field, not the clip itself, so it may be built
        // before or after loading and stays right when a later manager reloads the clips.
        std::unordered_map<std::string_view, Clip*> built;
        built.reserve(SoundManager::SOUND_COUNT);
        // emplace keeps the first row if a name occurs twice, so names must be unique for every
        // row to be reachable.
        for (const SoundManager::Entry& e : SoundManager::Table()) built.emplace(e.name, e.clip);
        return built;
    }();
    return map;
}

// A stored value the player never set reads 1; anything unusable (NaN, out of range) is
// brought back into 0..1 so a damaged store cannot mute or overdrive the game.
float Sanitize(float value) {
    // The finite test has to come first, because clamp hands NaN back unchanged. For example 1.7
    // becomes 1, -0.2 becomes 0, and NaN or infinity becomes 1.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}

float ReadVolume(std::string_view key) {
    return Sanitize(engine::SettingsStore::Instance()->GetFloat(key, 1.0f));
}

engine::AudioWorld* World() {
    // Null while no runtime exists; otherwise the audio subsystem is created on demand.
    engine::Runtime* runtime = engine::Runtime::Find();
    return runtime ? &runtime->GetOrAddSubsystem<engine::AudioWorld>() : nullptr;
}

}  // namespace

const std::array<SoundManager::Entry, SoundManager::SOUND_COUNT>& SoundManager::Table() {
    // A new sound needs a clip field, a row here and SOUND_COUNT raised by one. Too many rows do
    // not compile; too few leave blank rows at the end, whose null clip pointer Awake would write
    // through.
    static const std::array<Entry, SOUND_COUNT> table = {{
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
    }};
    return table;
}

// Null means an unknown name. A known name whose asset failed to load still gives a valid address,
// and the clip stored there is null.
SoundManager::Clip* SoundManager::Find(std::string_view name) {
    const auto& map = NameMap();
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

void SoundManager::PlaySound(std::string_view clip, engine::Ref<engine::AudioSource> src) {
    Clip* field = Find(clip);
    if (!field) return;
    engine::AudioSource* source = src.Get();
    if (!source) source = audioSrc.Get();
    // Before any manager exists there is no shared source; a null clip (missing asset)
    // is refused by the source itself.
    if (!source) return;
    source->PlayOneShot(*field);
}

float SoundManager::GetMasterVolume() {
    return ReadVolume(MASTER_VOLUME_KEY);
}
float SoundManager::GetEffectsVolume() {
    return ReadVolume(EFFECTS_VOLUME_KEY);
}

void SoundManager::SetMasterVolume(float value) {
    // The store must be written before ApplyVolumes runs, because that method takes no value and
    // reads both volumes back from the store.
    engine::SettingsStore::Instance()->SetFloat(MASTER_VOLUME_KEY, Sanitize(value));
    ApplyVolumes();
}

void SoundManager::SetEffectsVolume(float value) {
    engine::SettingsStore::Instance()->SetFloat(EFFECTS_VOLUME_KEY, Sanitize(value));
    ApplyVolumes();
}

void SoundManager::ApplyVolumes() {
    engine::AudioWorld* world = World();
    // Without a runtime the new volume is still kept in the store, and the next manager to be
    // created applies it in Awake.
    if (!world) return;
    world->SetMasterVolume(GetMasterVolume());
    world->SetEffectsVolume(GetEffectsVolume());
}

void SoundManager::Awake() {
    int missing = 0;
    std::string firstMissing;
    for (const Entry& e : Table()) {
        // The fields are static, so each new manager loads the whole table again and replaces the
        // clips. They are shared pointers, so a clip still held elsewhere outlives the
        // replacement.
        auto loaded = engine::AudioClip::Load(e.resource);
        if (loaded) {
            *e.clip = loaded.Value();
            continue;
        }
        *e.clip = nullptr;
        // The count is tested before it is raised, so only the first failure finds 0 and keeps its
        // error text.
        if (missing++ == 0) firstMissing = loaded.ErrorText();
    }
    // One line for the lot: a build without its sound assets should say so once, not 54 times.
    if (missing > 0)
        engine::Log::Warning(std::to_string(missing) + " of " + std::to_string(SOUND_COUNT) +
                             " sound clips could not be loaded; first: " + firstMissing);

    // If this object has no source, the shared one becomes empty and calls that pass no source of
    // their own play nothing.
    audioSrc = GetComponent<engine::AudioSource>();
    ApplyVolumes();
}

void SoundManager::Update() {
    // Runs before the input manager clears its edges, so each press is seen in its own frame.
    InputManager* input = InputManager::Singleton();
    if (input && input->GetCrouchDown()) PlaySound("boomEffect", nullptr);
}

HORDA_REFLECT_COMPONENT(SoundManager, "SoundManager", engine::Component) {
    type.Method("ChangeMasterVolume", &SoundManager::ChangeMasterVolume);
    type.Method("ChangeEffectsVolume", &SoundManager::ChangeEffectsVolume);
}
