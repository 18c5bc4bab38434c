#pragma once
// Tells the round manager that a zombie is gone. Zombie templates wire CountLose to the
// moment the zombie goes away (its health's destroyed list).

#include "engine/core/Component.h"

class ZombieStatCounter : public engine::Component {
public:
    /// LoseZombie on the round manager, once per zombie.
    void CountLose();

private:
    // A second killing hit in the frame of the first raises the destroyed list again; the
    // zombie still goes away only once, so the living count drops only once.
    bool counted = false;
};
