#pragma once
// Finds and caches the player object (the one tagged "Player") for the special enemies.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GeneralDictionary : public engine::Component {
public:
    /// Cached instance for Singleton.
    static inline engine::Ref<GeneralDictionary> Instance;
    /// The cached instance, or the first active GeneralDictionary of the scene (then cached); null when none.
    static GeneralDictionary* Singleton();

    /// The cached player; looked up again once its object is gone.
    engine::Ref<engine::GameObject> _player;

    /// The first active object tagged "Player", cached; null when there is none.
    engine::GameObject* GetPlayer();
};
