/*
 * Checks that an enemy's death sends its money and then the kill through two static events, which
 * the fixture records as strings in one list so that their relative order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/economy/GetMoneyOnDestroy.h"

namespace {

class KillRewards : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambdas capture this fixture while the events are static, so TearDown must remove
        // them before the fixture goes away.
        GetMoneyOnDestroy::onSentMoney.Add(this,
                                           [this](int m) { events.push_back("money " + std::to_string(m)); });
        GetMoneyOnDestroy::onGotDestroyed.Add(this, [this] { events.push_back("kill"); });
    }
    void TearDown() override {
        GetMoneyOnDestroy::onSentMoney.Remove(this);
        GetMoneyOnDestroy::onGotDestroyed.Remove(this);
    }
    GetMoneyOnDestroy& Enemy(const char* name, int money) {
        auto& go = runtime.CreateGameObject(name);
        // Health and reward are set before the object wakes and starts reacting to damage.
        go.SetActive(false);
        go.AddComponent<DestructableObject>().hp = 20;
        auto& reward = go.AddComponent<GetMoneyOnDestroy>();
        reward.money = money;
        go.SetActive(true);
        return reward;
    }
    std::vector<std::string> events;
    engine::Runtime runtime;
};

TEST_F(KillRewards, PaysThenCountsThenRemovesAtTheEndOfTheFrame) {
    auto& a = Enemy("a", 10);
    auto& b = Enemy("b", 25);
    engine::Ref<engine::GameObject> aObject = &a.gameObject();
    b.GetDestructableObject()->TakeDamage(30);
    a.GetDestructableObject()->TakeDamage(30);
    a.GetDestructableObject()->TakeDamage(30);  // a second killing hit in the same frame
    // Every hit of 30 exceeds the 20 health. The third lands on an enemy already dead but not yet
    // removed, and it pays again.
    EXPECT_EQ(events, (std::vector<std::string>{"money 25", "kill", "money 10", "kill", "money 10", "kill"}));
    // The reference still holds until Step carries out the removal, then turns false.
    EXPECT_TRUE(aObject);
    runtime.Step();
    EXPECT_FALSE(aObject);
}

TEST_F(KillRewards, ADisabledEnemyRaisesNothing) {
    auto& a = Enemy("a", 10);
    a.gameObject().SetActive(false);
    a.GetDestructableObject()->TakeDamage(100);
    EXPECT_TRUE(events.empty());
}

}  // namespace
