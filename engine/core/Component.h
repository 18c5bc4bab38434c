#pragma once
// Component: a unit of behaviour on a GameObject. The runtime calls its lifecycle
// hooks; game code overrides the ones it needs.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Transform;
class Collider;
struct Collision;

/// Base of every component. Owned by its GameObject; reach it across frames with Ref<T>.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    /// Called once, when the component first becomes part of an active object.
    virtual void Awake() {}
    /// Called each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Called once, before the first FixedUpdate or Update the component receives.
    virtual void Start() {}
    /// Called once per fixed step (0.02 s of game time), before the physics step.
    virtual void FixedUpdate() {}
    /// Called once per frame, in execution order.
    virtual void Update() {}
    /// Called once per frame after animators ran.
    virtual void LateUpdate() {}
    /// Called when the component stops being enabled on an active object, and before OnDestroy.
    virtual void OnDisable() {}
    /// Called once when the component is removed, if it was ever awoken.
    virtual void OnDestroy() {}

    /// Contact hooks, delivered after each fixed step to both objects involved.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    /// Lower orders run first in every per-frame pass; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    /// The registered name of the component's most derived type (for logs and data);
    /// "Component" when that type is unregistered.
    const char* TypeName() const;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& GetName() const override;

    /// The component's own switch; it only runs when it is enabled and its object is active.
    bool IsEnabled() const { return enabled; }
    /// Switching it off calls OnDisable but leaves its routines running.
    void SetEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// When it was attached, counted across its runtime: later components have larger numbers.
    /// An object's transform comes first, so its number is the object's creation order.
    unsigned long long attachOrder() const { return sequence; }

    /// Component lookups on this component's object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Starts a routine owned by this component; it runs to its first wait before this returns.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component; a finished or foreign handle is ignored.
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine this component owns (deactivating its object or destroying it does too).
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    bool removed = false;  // gone from the runtime's lists; memory freed right after
    int order = 0;         // ExecutionOrder(), read once when attached
    unsigned long long sequence = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

namespace detail {
/// The type registry sits above core, so it hands core its name lookup when it is linked in:
/// the registered name of a component's most derived type, or null.
using TypeNameLookup = const char* (*)(const Component& component);
void SetTypeNameLookup(TypeNameLookup lookup);
}  // namespace detail

}  // namespace engine
