#pragma once
// Steers an ordinary zombie's path-finding agent toward its own spot next to the player,
// and pays for and removes the zombie when it dies (GetMoneyOnDestroy).

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/economy/GetMoneyOnDestroy.h"

class ZombieBehaviour : public GetMoneyOnDestroy {
public:
    /// The agent on the same object, taken when enabled.
    engine::Ref<engine::NavMeshAgent> ai;
    /// This zombie's offset from the target: (x, 0, z), x and z in [-1.2, 1.2]. Zombies
    /// spread around the player instead of queueing on one point.
    engine::Vector3 addVector{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// What the zombie chases: the player.
    engine::Ref<engine::Transform> target;

    /// Chases `t` from a newly drawn offset.
    void SetRandomDestination(engine::Transform* t);

private:
    // The per-frame step, also run just before each path search so the search uses a fresh point.
    void Chase();
};
