/*
 * Drops a ball carrying DamageObjectOnContact onto a box in a fresh runtime, once per table row,
 * and checks what the first contact did. A row sets the target's tag, whether it has health and
 * whether the ball destroys itself on contact. Listeners on the two events count the outcome: the
 * collision must be reported on each row, the dealt damage only where the target's tag is in the
 * ball's list.
 */
#include "game/core/DamageObjectOnContact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/DestructableObject.h"

namespace {

struct ContactCase {
    const char* name;
    std::vector<std::string> tags;
    const char* targetTag;
    bool targetHasHealth;
    bool destroyAfterCollision;
    float hpAfter;     // target's hit points after the first contact (when it has health)
    // Follows the tag, not the health: a matching target without a DestructableObject still counts
    // as 1.
    int dealt;         // onDealtDamage raises
    bool ballRemains;  // after the frame of the contact
};

class ContactDamage : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactDamage, HurtsOnlyMatchingTagsAndAlwaysReportsTheCollision) {
    const ContactCase& c = GetParam();
    engine::Runtime runtime{engine::RuntimeSettings{engine::Time::fixedDeltaTime()}};

    auto& target = runtime.CreateGameObject("target");
    target.SetTag(c.targetTag);
    target.AddComponent<engine::BoxCollider>().size = engine::Vector3(4, 1, 4);
    DestructableObject* health = nullptr;
    if (c.targetHasHealth) {
        health = &target.AddComponent<DestructableObject>();
        // Both values are set so the target starts full; one matching hit of 25 then leaves 75.
        health->hp = health->startHp = 100;
    }

    auto& ball = runtime.CreateGameObject("ball");
    // Kept inactive until the fields and listeners are in place, so nothing can collide half
    // configured.
    ball.SetActive(false);
    ball.transform().SetPosition(engine::Vector3(0, 1.5f, 0));
    ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>().radius = 0.25f;
    auto& contact = ball.AddComponent<DamageObjectOnContact>();
    contact.damage = 25;
    contact.timeCooldown = 1;
    contact.tags = c.tags;
    contact.destroyAfterCollision = c.destroyAfterCollision;
    int collided = 0, dealt = 0;
    contact.onCollided.AddListener(&collided, [&] { ++collided; });
    contact.onDealtDamage.AddListener(&dealt, [&] { ++dealt; });
    ball.SetActive(true);
    // The contact may destroy the ball inside Step, so this reference tells whether it is still
    // there. `contact` lives on the ball and may be read only while it is.
    engine::Ref<engine::GameObject> ballRef = &ball;

    // Stops in the frame of the first contact, before a later one could change the counts; 200
    // frames bound the fall.
    for (int frame = 0; frame < 200 && collided == 0; ++frame) runtime.Step();
    ASSERT_EQ(collided, 1) << "the ball never landed";
    EXPECT_EQ(dealt, c.dealt);
    if (health) {
        EXPECT_EQ(health->GetHp(), c.hpAfter);
    }
    EXPECT_EQ(static_cast<bool>(ballRef), c.ballRemains);
    if (ballRef) {
        EXPECT_EQ(contact.canDealDamage, c.dealt == 0) << "a dealt hit starts the cooldown";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactDamage,
    ::testing::Values(ContactCase{"matching", {"Player"}, "Player", true, false, 75, 1, true},
                      ContactCase{"oneOfSeveral", {"Enemy", "Player"}, "Player", true, false, 75, 1, true},
                      ContactCase{"otherTagDestroyed", {"Player"}, "Untagged", true, true, 100, 0, false},
                      ContactCase{
                          "matchingDestroyedStillHits", {"Player"}, "Player", true, true, 75, 1, false},
                      ContactCase{"noHealthStillCoolsDown", {"Player"}, "Player", false, false, 0, 1, true},
                      ContactCase{"noTags", {}, "Player", true, false, 100, 0, true}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

}  // namespace
