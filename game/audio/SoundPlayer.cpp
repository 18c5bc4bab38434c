/*
 * Forwards a sound name from a scene event to the sound manager, leaving the source empty.
 */
#include "game/audio/SoundPlayer.h"

#include "engine/reflect/Reflect.h"
#include "game/audio/SoundManager.h"

void SoundPlayer::PlayAudio(std::string_view audio) {
    SoundManager::PlaySound(audio, nullptr);
}

HORDA_REFLECT_COMPONENT(SoundPlayer, "SoundPlayer", engine::Component) {
    type.Method("PlayAudio", &SoundPlayer::PlayAudio);
}
