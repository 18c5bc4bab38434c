// The OpenXR facility on a machine without a runtime: what its start-ups tell the log.

#include "engine/platform/XrRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace {

using engine::LogLevel;

TEST(OpenXrRuntime, ARepeatedFailureIsLoggedForDevelopersOnly) {
    // A runtime manifest that does not exist: the loader finds no runtime on any machine.
    setenv("XR_RUNTIME_JSON", "/nonexistent/horda-test-runtime.json", 1);
    auto xr = engine::XrRuntime::CreateOpenXr();
    engine::LogCapture first;
    xr->InitializeLoader();
    ASSERT_TRUE(xr->IsInitializationComplete());
    ASSERT_FALSE(xr->HasActiveLoader());
    ASSERT_EQ(first.Entries().size(), 1u);
    const engine::LogEntry outcome = first.Entries().front();
    EXPECT_EQ(outcome.level, LogLevel::INFO);

    engine::LogCapture again;
    xr->InitializeLoader();
    ASSERT_EQ(again.Entries().size(), 1u);
    EXPECT_EQ(again.Entries().front().level, LogLevel::DEBUG);
    EXPECT_EQ(again.Entries().front().text, outcome.text);
}

}  // namespace
