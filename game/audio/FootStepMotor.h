#pragma once
// Footsteps timed by a countdown: a step as soon as walking starts, then one each time the
// countdown runs out, at double rate while running. What counts as walking, running and
// standing on the ground is for the subclass to say.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/audio/PlayRandomSound.h"
#include "game/core/vorlan/Timer.h"

class FootStepMotor : public PlayRandomSound {
public:
    /// Current seconds between steps (half of startStepTime while running).
    float stepTime = 0.0f;
    /// The walking step time: stepTime as configured, captured when created.
    float startStepTime = 0.0f;
    /// Step countdown; replaced (not changed) whenever the step time changes.
    std::unique_ptr<Vorlan::Timer::Timer> playSoundTimer;
    /// Base name of the step sounds ("step", with minIndex 1 and maxIndex 6).
    std::string soundName;

    Vorlan::Timer::Timer* GetPlaySoundTimer() const { return playSoundTimer.get(); }
    /// Replaces the countdown; the old one is dropped with its subscriptions.
    void SetPlaySoundTimer(std::unique_ptr<Vorlan::Timer::Timer> timer) { playSoundTimer = std::move(timer); }

    virtual bool IsWalking() = 0;
    virtual bool IsRunning() = 0;
    virtual bool IsGrounded() = 0;

    /// Creates the countdown of stepTime and captures startStepTime.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Switches the step time between walking and running, holds the countdown full while
    /// standing or in the air, steps when it is full, then ticks it by the frame time. Does
    /// nothing while the time scale is 0.
    void Update() override;

    /// Subscribes Play to the end of the current countdown.
    void AssignFunction();
    /// One step sound, then the countdown starts over.
    void Play();

private:
    void ReplaceTimer(float seconds);
};
