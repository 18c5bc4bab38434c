#pragma once
// A runtime on the scripted input backend, for the player's action map and input manager.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TestInputBackend.h"

namespace playerinput {

class PlayerInputScene : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::InputSystem& input = runtime.GetOrAddSubsystem<engine::InputSystem>();
    engine::TestInputBackend& backend = input.UseTestBackend();

    /// One frame at the headless frame time (1/60 s).
    void Frame() { runtime.Step(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }
};

}  // namespace playerinput
