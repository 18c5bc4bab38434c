#pragma once
// Plays a named sound on the shared source when an event list calls PlaySound with the
// sound's name.

#include <string_view>

#include "engine/core/Component.h"

class PlaySoundOnEvent : public engine::Component {
public:
    /// Plays `sound` (a name of the sound table) once on the sound manager's shared source.
    void PlaySound(std::string_view sound);
};
