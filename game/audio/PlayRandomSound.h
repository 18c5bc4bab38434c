#pragma once
// Plays a base name with a random number appended: "step" becomes one of "step1" to
// "step5" with minIndex 1 and maxIndex 6.

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayRandomSound : public engine::Component {
public:
    /// Smallest number appended.
    int minIndex = 0;
    /// One more than the largest number appended.
    int maxIndex = 0;
    /// Source the sounds play on; none means the sound manager's shared source.
    engine::Ref<engine::AudioSource> src;

    /// Reseeds the shared generator from the clock's millisecond, draws n in
    /// [minIndex, maxIndex) and plays `name` followed by n in decimal on `src`.
    void PlaySound(std::string_view name);
};
