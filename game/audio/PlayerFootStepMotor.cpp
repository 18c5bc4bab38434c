/*
 * Answers the base motor's walking, running and grounded queries from the input and controller
 * singletons, fetched anew on each call. A null singleton answers false, and not walking or not
 * grounded holds the step countdown full.
 */
#include "game/audio/PlayerFootStepMotor.h"

#include "engine/reflect/Reflect.h"
#include "game/player/FirstPersonController.h"
#include "game/player/InputManager.h"

bool PlayerFootStepMotor::IsWalking() {
    InputManager* input = InputManager::Singleton();
    return input && (input->GetHorizontal() != 0.0f || input->GetVertical() != 0.0f);
}

bool PlayerFootStepMotor::IsRunning() {
    InputManager* input = InputManager::Singleton();
    return input && input->GetRun() > 0.0f;
}

bool PlayerFootStepMotor::IsGrounded() {
    FirstPersonController* controller = FirstPersonController::Singleton();
    return controller && controller->isGrounded();
}

HORDA_REFLECT_COMPONENT(PlayerFootStepMotor, "PlayerFootStepMotor", FootStepMotor) {}
