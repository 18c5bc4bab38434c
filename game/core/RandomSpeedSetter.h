#pragma once
// Gives each zombie its own walking speed, so a wave arrives spread out.

#include "engine/core/Component.h"

class RandomSpeedSetter : public engine::Component {
public:
    float minSpeed = 1.5f;
    float maxSpeed = 3.0f;

    /// Draws the speed into the path-finding agent on the same object.
    void Awake() override;
};
