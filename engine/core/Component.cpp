/*
 * Connects a component to its GameObject and, through it, to the runtime: transform, name and
 * activity come from the owner, while enable changes and routines are passed to the owner's
 * runtime. The owner is null until the component is attached, and transform() requires one.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Constant-initialised, so a registry installing itself from a static initialiser is never
// overwritten by this file's own initialisation.
detail::TypeNameLookup typeNameLookup = nullptr;
}  // namespace

void detail::SetTypeNameLookup(TypeNameLookup lookup) {
    typeNameLookup = lookup;
}

const char* Component::TypeName() const {
    const char* name = typeNameLookup ? typeNameLookup(*this) : nullptr;
    return name ? name : "Component";
}

Transform& Component::transform() const {
    return owner->transform();
}

const std::string& Component::GetName() const {
    return owner->GetName();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Before Awake, or on an inactive object, only the flag changes and the runtime is not called.
    if (owner && awoken && owner->activeInHierarchy())
        owner->runtime->SetRunning(*this, value, Runtime::Cause::OWN_SWITCH);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts here, so a component that is switched off can still start
    // routines.
    if (!owner || !owner->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + GetName() +
                     "' is inactive!");
        return {};
    }
    return owner->runtime->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner) owner->runtime->StopRoutine(*this, handle);
}

void Component::StopAllRoutines() {
    if (owner) owner->runtime->StopRoutines(*this);
}

}  // namespace engine
