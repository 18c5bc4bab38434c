#pragma once
// The defeat handler. Holds the class-wide game-over flag that the input manager reads.

#include "engine/core/Component.h"

class DoOnPlayerLost : public engine::Component {
public:
    /// True once the player has lost in the current scene; every new DoOnPlayerLost clears it.
    static inline bool lost = false;

    DoOnPlayerLost() { lost = false; }

    /// The player's defeat (wired to the player's destruction): see Defeat::Lose.
    void Lose();
};
