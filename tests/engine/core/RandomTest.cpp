/*
 * Checks that seeding makes the random sequence repeatable, that integer and float ranges keep
 * their different upper bounds, and that the millisecond clock can be pinned for tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, SameSeedSameSequenceAndBoundsAsDocumented) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);

    std::set<int> seen;
    // With 2000 draws over the five values -2 to 2, missing one is practically impossible, so the
    // set must end up with five.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3) << "the upper bound is excluded";
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(7, 7), 7) << "an empty range gives its lower bound";
    // A reversed range is treated like an empty one and gives its first argument.
    EXPECT_EQ(Random::Range(7, 3), 7);

    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f) << "both float bounds are included";
    }
}

TEST(Random, FixedMillisecondForTests) {
    engine::Clock::SetFixedMillisecond(321);
    EXPECT_EQ(engine::Clock::Millisecond(), 321);
    // A negative value is not handed back as the time; the result must lie within 0 to 999 again.
    engine::Clock::SetFixedMillisecond(-1);
    const int ms = engine::Clock::Millisecond();
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, 999);
}
