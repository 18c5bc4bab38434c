/*
 * Drives real pointer presses through a canvas element to pin down how the two checkers order
 * their events and how the hold timer counts. A shared template runs the same finger sequence on
 * both checkers, recording the state that listeners see. The timer test then follows one press
 * from idle to lift.
 */
#include "game/ui/touch/UIHoldChecker.h"

#include <gtest/gtest.h>

#include "TouchScene.h"
#include "game/ui/touch/UITapChecker.h"

namespace {

using touchtest::TouchScene;

// Both checkers tell their listeners before they change `tapped`.
template <class Checker>
void ExpectListenersRunBeforeTappedChanges() {
    TouchScene scene;
    auto& go = scene.Element("button", {0, 0}, {100, 100});
    auto& checker = go.AddComponent<Checker>();
    std::vector<std::string> seen;
    checker.onPointerDown.Add(&seen, [&] { seen.push_back(checker.tapped() ? "down:tapped" : "down:idle"); });
    checker.onPointerUp.Add(&seen, [&] { seen.push_back(checker.tapped() ? "up:tapped" : "up:idle"); });
    scene.Finger(0, {400, 300}, true);
    EXPECT_TRUE(checker.tapped());
    scene.Finger(1, {420, 300}, true);  // a second finger on it lands too
    scene.Finger(0, {400, 300}, false);
    scene.Finger(1, {420, 300}, false);
    EXPECT_FALSE(checker.tapped());
    // The first lift already clears `tapped` although the second finger is still down, so the
    // second lift reports idle.
    EXPECT_EQ(seen, (std::vector<std::string>{"down:idle", "down:tapped", "up:tapped", "up:idle"}));
}

TEST(UITapChecker, ListenersRunBeforeTappedChanges) {
    ExpectListenersRunBeforeTappedChanges<UITapChecker>();
}
TEST(UIHoldChecker, ListenersRunBeforeTappedChanges) {
    ExpectListenersRunBeforeTappedChanges<UIHoldChecker>();
}

TEST(UIHoldChecker, TimerRunsOnlyWhileTappedEndsOnceAndResetsOnLift) {
    TouchScene scene;
    auto& go = scene.Element("button", {0, 0}, {100, 100});
    auto& checker = go.AddComponent<UIHoldChecker>();
    checker.holdTime = 0.1f;
    scene.Hold(3);
    ASSERT_NE(checker.holdTimer(), nullptr);
    int ends = 0;
    checker.holdTimer()->OnTimerEnd.Add(&ends, [&] { ++ends; });
    EXPECT_FLOAT_EQ(checker.holdTimer()->tempoRestante, 0.1f);  // idle frames do not count

    scene.Finger(0, {400, 300}, true);
    scene.Hold(2);  // 3 frames of 1/60 s held
    // 0.1 minus 3/60 leaves 0.05.
    EXPECT_NEAR(checker.holdTimer()->tempoRestante, 0.05f, 1e-5f);
    scene.Hold(20);
    // The finger has been down for 23 frames, about 0.38 s, or several hold times, yet the timer
    // does not start again by itself.
    EXPECT_EQ(ends, 1);
    scene.Finger(0, {400, 300}, false);
    EXPECT_FLOAT_EQ(checker.holdTimer()->tempoRestante, 0.1f);
    scene.Hold(10);
    EXPECT_EQ(ends, 1);
}

}  // namespace
