/*
 * Forwards a sound name to SoundManager with a null source, and registers that method for
 * reflection.
 */
#include "game/audio/PlaySoundOnEvent.h"

#include "engine/reflect/Reflect.h"
#include "game/audio/SoundManager.h"

void PlaySoundOnEvent::PlaySound(std::string_view sound) {
    SoundManager::PlaySound(sound, nullptr);
}

HORDA_REFLECT_COMPONENT(PlaySoundOnEvent, "PlaySoundOnEvent", engine::Component) {
    type.Method("PlaySound", &PlaySoundOnEvent::PlaySound);
}
