#include "game/audio/PlayRandomSound.h"

#include <charconv>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundManager.h"

void PlayRandomSound::PlaySound(std::string_view name) {
    engine::Random::InitState(engine::Clock::Millisecond());
    const int n = engine::Random::Range(minIndex, maxIndex);

    // Footsteps call this several times a second: the name is put together on the stack.
    // Every name of the table is far shorter than this, so a longer one could never match.
    char buffer[64];
    if (name.size() + 12 > sizeof(buffer)) return;
    std::memcpy(buffer, name.data(), name.size());
    const auto [end, error] = std::to_chars(buffer + name.size(), buffer + sizeof(buffer), n);
    if (error != std::errc()) return;
    SoundManager::PlaySound(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), src);
}

HORDA_REFLECT_COMPONENT(PlayRandomSound, "PlayRandomSound", engine::Component) {
    type.Field("minIndex", &PlayRandomSound::minIndex);
    type.Field("maxIndex", &PlayRandomSound::maxIndex);
    type.Field("src", &PlayRandomSound::src);
    type.Method("PlaySound", &PlayRandomSound::PlaySound);
}
