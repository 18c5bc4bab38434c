/*
 * Ties a component's enabled time to one virtual control in the input system. Enabling trades the
 * path for a handle, sending passes values through that handle, and disabling gives it back; a
 * handle of 0 turns sending and disabling into no-ops.
 */
#include "engine/input/OnScreenControl.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// The system that exists, without making one while the runtime shuts down.
InputSystem* Existing() {
    Runtime* runtime = Runtime::Find();
    return runtime ? runtime->GetSubsystem<InputSystem>() : nullptr;
}
}  // namespace

void OnScreenControl::OnEnable() {
    if (controlHandle != 0) return;
    InputSystem* input = InputSystem::Instance();
    if (!input) return;
    auto handle = input->AddVirtualControl(controlPath);
    if (!handle) {
        // The handle stays 0 after a failure, so later sends are ignored and the next enable tries
        // again.
        Log::Error("On-screen control on \"" + gameObject().GetName() + "\": " + handle.ErrorText());
        return;
    }
    controlHandle = handle.Value();
}

void OnScreenControl::OnDisable() {
    if (controlHandle == 0) return;
    // Cleared even when no input system is left, so no stale handle survives.
    if (InputSystem* input = Existing()) input->RemoveVirtualControl(controlHandle);
    controlHandle = 0;
}

void OnScreenControl::SendValueToControl(float value) {
    SendValueToControl(Vector2{value, 0.0f});
}

void OnScreenControl::SendValueToControl(Vector2 value) {
    if (controlHandle == 0) return;
    if (InputSystem* input = Existing()) input->SetVirtualControl(controlHandle, value);
}

}  // namespace engine

HORDA_REFLECT_COMPONENT(engine::OnScreenControl, "OnScreenControl", engine::Component) {
    type.Field("controlPath", &engine::OnScreenControl::controlPath);
}
