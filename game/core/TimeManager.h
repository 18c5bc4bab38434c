#pragma once
// Pauses and resumes the game clock; scenes wire its operations to buttons.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TimeManager : public engine::Component {
public:
    /// The last TimeManager created.
    static inline engine::Ref<TimeManager> Instance;

    TimeManager();
    /// Time scale 0: every timer and fixed step stands still.
    void Pause();
    /// Time scale 1.
    void Play();
};
