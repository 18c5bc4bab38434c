/*
 * Rolls a percentage on each call and passes the name on to the sound manager, without a source,
 * only when the roll falls under the configured chance.
 */
#include "game/audio/RandomPlaySoundOnEvent.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundManager.h"

void RandomPlaySoundOnEvent::PlaySoundAtRandom(std::string_view sound) {
    // Reseeding from the millisecond makes two calls in the same millisecond decide alike.
    engine::Random::InitState(engine::Clock::Millisecond());
    const int r = engine::Random::Range(0, 100);
    // With soundPct 25, draws 0 to 24 play and 25 to 99 do not.
    if (soundPct > static_cast<float>(r)) SoundManager::PlaySound(sound, nullptr);
}

HORDA_REFLECT_COMPONENT(RandomPlaySoundOnEvent, "RandomPlaySoundOnEvent", engine::Component) {
    type.Field("soundPct", &RandomPlaySoundOnEvent::soundPct);
    type.Method("PlaySoundAtRandom", &RandomPlaySoundOnEvent::PlaySoundAtRandom);
}
