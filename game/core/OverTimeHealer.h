#pragma once
// Heals its object a little at a time while it is hurt.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DestructableObject.h"
#include "game/core/vorlan/Timer.h"

class OverTimeHealer : public engine::Component {
public:
    engine::Ref<DestructableObject> d;
    float healTime = 2.0f;
    float healAmount = 5.0f;
    std::unique_ptr<Vorlan::Timer::Timer> healTimer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Heal();
};
