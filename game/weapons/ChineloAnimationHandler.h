#pragma once
// For gun models with an animation of their own for the empty state: keeps the
// animator's "HasNoAmmo" in step with the magazine, except while shooting or reloading.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}
class GunShooterData;

class ChineloAnimationHandler : public engine::Component {
public:
    /// Taken from the same object when the component first runs.
    engine::Ref<engine::Animator> anim;
    engine::Ref<GunShooterData> gun;

    void Start() override;
    void Update() override;
};
