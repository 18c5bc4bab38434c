#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // Sound is mixed and played on the library's silent outputs, so that a test run never
    // depends on the machine having a sound device. A choice made outside (or by a test's own
    // set-up before main, as the wave-file output does) stays.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; the console copy is only noise.
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
