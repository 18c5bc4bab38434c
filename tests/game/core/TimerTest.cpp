/*
 * Drives the countdown timer by hand, with no runtime or frame clock: Tick subtracts time, stops
 * at zero and raises OnTimerEnd, while Reset restores the initial duration. A table covers single
 * runs, and separate tests cover re-arming, explicit end checks and repeated subscriptions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/vorlan/Timer.h"

using Vorlan::Timer::Timer;

namespace {

struct TickCase {
    const char* name;
    float duration;
    float setRemaining;  // applied before ticking when not NAN
    std::vector<float> ticks;
    float remainingAfter;
    int ends;
};

class TimerTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(TimerTicks, EndsOnceAndStaysAtZero) {
    const TickCase& c = GetParam();
    Timer timer(c.duration);
    int ends = 0;
    // The address of the counter serves as the subscriber key; the lambda does the counting.
    timer.OnTimerEnd.Add(&ends, [&ends] { ++ends; });
    if (!std::isnan(c.setRemaining)) timer.tempoRestante = c.setRemaining;
    for (float dt : c.ticks) timer.Tick(dt);
    EXPECT_EQ(timer.tempoRestante, c.remainingAfter) << c.name;
    EXPECT_EQ(ends, c.ends) << c.name;
    EXPECT_EQ(timer.tempoInicial(), c.duration);
}

// NaN can't collide with a real remaining time such as -1 or 0, but it is unequal even to itself,
// hence the isnan test in the body.
const float KEEP = NAN;
INSTANTIATE_TEST_SUITE_P(
    Table, TimerTicks,
    ::testing::Values(TickCase{"overshoot is dropped", 1.2f, KEEP, {0.5f, 0.5f, 0.5f}, 0.0f, 1},
                      TickCase{
                          "a finished timer ignores ticks", 1.2f, KEEP, {0.5f, 0.5f, 0.5f, 0.5f}, 0.0f, 1},
                      TickCase{"exactly reaching zero ends", 1.0f, KEEP, {0.5f, 0.5f}, 0.0f, 1},
                      TickCase{"a zero duration is inert", 0.0f, KEEP, {1.0f, 1.0f}, 0.0f, 0},
                      TickCase{"a negative remaining ends on a zero tick", 5.0f, -1.0f, {0.0f}, 0.0f, 1},
                      TickCase{"a negative duration ends on the first tick", -2.0f, KEEP, {0.0f}, 0.0f, 1},
                      TickCase{"a zero tick changes nothing", 2.0f, KEEP, {0.0f}, 2.0f, 0},
                      TickCase{"the setter stores without clamping", 2.0f, 7.5f, {}, 7.5f, 0}));

TEST(Timer, ResetRearmsAndAHandlerMayResetInsideTheEnd) {
    Timer timer(1.2f);
    int ends = 0;
    timer.OnTimerEnd.Add(&ends, [&] {
        ++ends;
        timer.Reset();  // periodic use: re-arm from the handler
    });
    // From 1.2 the ticks leave 0.7, 0.2, then zero, where the handler puts 1.2 back. The 0.3 s of
    // overshoot is not carried over, so the sixth tick ends the second period.
    for (int i = 0; i < 6; ++i) timer.Tick(0.5f);  // 3 s: ends at 1.5 s and 3.0 s of ticks
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(timer.tempoRestante, 1.2f);

    Timer plain(1.0f);
    plain.Tick(2.0f);
    plain.Reset();
    EXPECT_EQ(plain.tempoRestante, 1.0f);
}

TEST(Timer, CheckForTimerEndRaisesEveryCallOnceFinished) {
    Timer zero(0.0f);
    int ends = 0;
    zero.OnTimerEnd.Add(&ends, [&] { ++ends; });
    // Tick leaves a finished timer silent, but this direct check raises the event again on a
    // second call.
    zero.CheckForTimerEnd();
    zero.CheckForTimerEnd();
    EXPECT_EQ(ends, 2);
    zero.Reset();
    EXPECT_EQ(zero.tempoRestante, 0.0f);

    Timer running(3.0f);
    running.OnTimerEnd.Add(&ends, [&] { ++ends; });
    running.CheckForTimerEnd();
    EXPECT_EQ(ends, 2) << "a running timer does not end on a check";
}

TEST(Timer, SubscriptionsAreMulticast) {
    Timer timer(1.0f);
    int calls = 0;
    struct Counter {
        int* calls;
        void On() { ++*calls; }
    } counter{&calls};
    timer.OnTimerEnd.Add(&counter, &Counter::On);
    timer.OnTimerEnd.Add(&counter, &Counter::On);
    // Adding the same pair twice stores two entries and Remove takes away one, so a single call is
    // left.
    timer.OnTimerEnd.Remove(&counter, &Counter::On);
    timer.Tick(1.0f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
