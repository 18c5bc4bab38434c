#pragma once
// Global thresholds of the input layer. The action asset carries none of them, so
// every button, press and hold in the game agrees on the same values.

namespace engine {

/// Thresholds shared by every action; change them through InputSystem::SetSettings.
struct InputSettings {
    /// Actuation (0..1) at which a button counts as pressed.
    float defaultButtonPressPoint = 0.5f;
    /// Fraction of the press point below which a pressed button counts as released again,
    /// so an analog trigger resting near the press point does not flicker.
    float buttonReleaseThreshold = 0.75f;
    /// Seconds a control must stay pressed for a "Hold" interaction to perform.
    float defaultHoldTime = 0.4f;
    /// Radial stick dead zone: lengths below `defaultDeadzoneMin` read 0, above `defaultDeadzoneMax` read 1.
    float defaultDeadzoneMin = 0.125f;
    float defaultDeadzoneMax = 0.925f;
};

}  // namespace engine
