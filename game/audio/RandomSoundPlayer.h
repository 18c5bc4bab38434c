#pragma once
// The ambient voice of an object (a zombie's groans): every few seconds, with a chance,
// one name picked at random from a list, played on the object's own source.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class RandomSoundPlayer : public engine::Component {
public:
    /// Chance of playing at each check, in percent; compared with r in 0..99 by >=, so even
    /// 0 plays once in a hundred checks.
    float audioChance = 0.0f;
    /// Seconds of scaled game time between checks.
    float checkEvery = 4.5f;
    /// Names of the sound table to choose from, with equal weight. Must not be empty.
    std::vector<std::string> audioNames;
    /// Source the sounds play on; the one on this object, taken when created.
    engine::Ref<engine::AudioSource> src;

    /// Takes this object's source and starts the checks; the first runs at once.
    void Awake() override;

    /// The checking routine: pick, maybe play, wait checkEvery, for as long as the object
    /// stays active. Deactivation ends it for good.
    engine::Routine CheckAudio();
};
