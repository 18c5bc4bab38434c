#pragma once
// The player's footsteps: walking and running come from the input, standing on the
// ground from the first-person controller.

#include "game/audio/FootStepMotor.h"

class PlayerFootStepMotor : public FootStepMotor {
public:
    /// True while the horizontal or the vertical movement axis is not 0.
    bool IsWalking() override;
    /// True while the run value is above 0.
    bool IsRunning() override;
    /// The first-person controller's last ground check; false when there is no controller.
    bool IsGrounded() override;
};
