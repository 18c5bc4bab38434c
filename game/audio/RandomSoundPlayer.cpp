/*
 * Runs one endless routine per object, started on creation, that at each check picks a name, rolls
 * the chance and hands the name and the object's source to the sound manager.
 */
#include "game/audio/RandomSoundPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundManager.h"

void RandomSoundPlayer::Awake() {
    // Without a source on this object, src keeps the value it already had; if that is empty,
    // PlaySound falls back on the shared source.
    if (auto* own = GetComponent<engine::AudioSource>()) src = own;
    StartRoutine(CheckAudio());
}

engine::Routine RandomSoundPlayer::CheckAudio() {
    bool reported = false;
    for (;;) {
        if (audioNames.empty()) {
            // A configuration fault; say it once and keep the object quiet.
            if (!reported)
                engine::Log::Error("RandomSoundPlayer on '" + gameObject().GetName() +
                                   "' has no audio names");
            reported = true;
        } else {
            engine::Random::InitState(engine::Clock::Millisecond());
            const int index = engine::Random::Range(0, static_cast<int>(audioNames.size()));
            const int r = engine::Random::Range(0, 100);
            if (audioChance >= static_cast<float>(r)) SoundManager::PlaySound(audioNames[index], src);
        }
        // The wait sits outside both branches, since an empty list must also yield here or the
        // loop would never give control back.
        co_await engine::WaitForSeconds{checkEvery};
    }
}

HORDA_REFLECT_COMPONENT(RandomSoundPlayer, "RandomSoundPlayer", engine::Component) {
    type.Field("audioChance", &RandomSoundPlayer::audioChance);
    type.Field("checkEvery", &RandomSoundPlayer::checkEvery);
    type.Field("audioNames", &RandomSoundPlayer::audioNames);
    type.Field("src", &RandomSoundPlayer::src);
}
