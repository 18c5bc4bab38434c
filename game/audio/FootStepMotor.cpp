#include "game/audio/FootStepMotor.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void FootStepMotor::Awake() {
    playSoundTimer = std::make_unique<Vorlan::Timer::Timer>(stepTime);
    startStepTime = stepTime;
}

void FootStepMotor::OnEnable() {
    AssignFunction();
}

void FootStepMotor::OnDisable() {
    if (playSoundTimer) playSoundTimer->OnTimerEnd.Remove(this, &FootStepMotor::Play);
}

void FootStepMotor::AssignFunction() {
    if (playSoundTimer) playSoundTimer->OnTimerEnd.Add(this, &FootStepMotor::Play);
}

void FootStepMotor::ReplaceTimer(float seconds) {
    // A fresh countdown starts full, so the change of pace is heard at once.
    playSoundTimer = std::make_unique<Vorlan::Timer::Timer>(seconds);
    AssignFunction();
}

void FootStepMotor::Update() {
    // Stopped time never empties the countdown, so a full one would step in every frame of a
    // pause or a defeat while a move key is held.
    if (engine::Time::timeScale() == 0.0f) return;
    const bool running = IsRunning();
    if (running && stepTime == startStepTime) {
        stepTime *= 0.5f;
        ReplaceTimer(stepTime);
    } else if (!running && stepTime != startStepTime) {
        stepTime = startStepTime;
        ReplaceTimer(stepTime);
    }

    if (!IsWalking() || !IsGrounded()) {
        playSoundTimer->Reset();
        return;
    }
    // Play() leaves the countdown full, so the frame after a timed step steps again: every
    // timed step is heard twice, one frame apart.
    if (playSoundTimer->tempoRestante >= playSoundTimer->tempoInicial()) Play();
    playSoundTimer->Tick(engine::Time::deltaTime());
}

void FootStepMotor::Play() {
    PlaySound(soundName);
    playSoundTimer->Reset();
}

HORDA_REFLECT_COMPONENT(FootStepMotor, "FootStepMotor", PlayRandomSound) {
    type.Field("stepTime", &FootStepMotor::stepTime);
    type.Field("soundName", &FootStepMotor::soundName);
}
