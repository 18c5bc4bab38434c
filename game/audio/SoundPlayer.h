#pragma once
// Plays a named sound on the shared source; scenes wire PlayAudio to event lists with the
// sound's name as the fixed argument.

#include <string_view>

#include "engine/core/Component.h"

class SoundPlayer : public engine::Component {
public:
    /// Plays `audio` (a name of the sound table) once on the sound manager's shared source.
    void PlayAudio(std::string_view audio);
};
