#pragma once
// Like PlaySoundOnEvent, but each call plays only with a chance, so a sound wired to a
// frequent event (every hit, every shot) does not play every time.

#include <string_view>

#include "engine/core/Component.h"

class RandomPlaySoundOnEvent : public engine::Component {
public:
    /// Chance of playing, in percent (0 never plays, 100 always).
    float soundPct = 0.0f;

    /// Reseeds the shared generator from the clock's millisecond, draws r in 0..99 and
    /// plays `sound` on the shared source when soundPct > r.
    void PlaySoundAtRandom(std::string_view sound);
};
