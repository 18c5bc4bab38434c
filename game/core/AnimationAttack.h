#pragma once
// The zombie's melee: the attack animation's events call Attack at the frame of each blow,
// and a short cooldown (coolDown) keeps one zombie to one damaging hit per cooldown whatever
// the clip does.
// It sits on the object with the Animator, since animation events reach only that object.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/vorlan/Timer.h"

class AnimationAttack : public engine::Component {
public:
    /// Damage of each attack variant, by index.
    std::vector<float> damages;
    /// Radius of each attack variant's hit sphere, by index, world units.
    std::vector<float> radiuses;
    /// Centre of the hit sphere; this object when unset.
    engine::Ref<engine::Transform> attackPos;
    /// Layers the hit sphere tests.
    int attackMask = 0;
    /// The variant whose sphere debug drawing shows.
    int debugIndex = 0;
    /// Seconds between two damaging hits of one zombie.
    float coolDown = 0.7f;
    /// Cooldown between two damaging hits; idle while full. Takes coolDown on Awake.
    Vorlan::Timer::Timer coolDownTimer{0.7f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// One strike of variant `index` on the first collider in its hit sphere.
    void Attack(int index);
    /// End of the cooldown: ready for the next hit.
    void DoOnCooldownEnd();
};
