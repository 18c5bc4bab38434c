/*
 * Keeps an object's active state and component list in step with the runtime, and answers searches
 * over the hierarchy or the whole scene. SetActive reaches component hooks only when the effective
 * state changes, meaning the object's own flag combined with its ancestors'; that change then
 * travels down through components and children. The static lookups scan the runtime's object list
 * and come back null or empty when there is no runtime.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject& GameObject::Create(std::string name) {
    Runtime* runtime = Runtime::Find();
    assert(runtime && "GameObject::Create needs a running Runtime");
    return runtime->CreateGameObject(std::move(name));
}

GameObject::GameObject(std::string name) : name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    layerIndex = std::clamp(value, 0, 31);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = tf; t; t = t->parent())
        if (!t->gameObject().active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    const bool was = activeInHierarchy();
    active = value;
    const bool now = activeInHierarchy();
    // A flag change under an inactive ancestor leaves `was` and `now` both false, so no component
    // is touched; the new flag counts once that ancestor is activated.
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Indices, not iterators: a hook may add components or children.
    for (std::size_t i = 0; i < components.size(); ++i) {
        // The hook's nested SetActive has already propagated the opposite state, so going on would
        // put the remaining components in the wrong one.
        if (activeInHierarchy() != nowActive) return;  // a hook flipped us back
        runtime->SetRunning(*components[i], nowActive, Runtime::Cause::HIERARCHY);
    }
    for (int i = 0; i < tf->childCount(); ++i) {
        GameObject& child = tf->GetChild(i)->gameObject();
        if (child.active) child.PropagateActive(nowActive);
    }
}

// A true from `visit` unwinds through the recursive calls and ends the search at the first match;
// a visitor that collects returns false to see the whole subtree.
bool GameObject::Walk(bool includeInactive, bool (*visit)(GameObject&, void*), void* context) const {
    if (!includeInactive && !activeInHierarchy()) return false;
    if (visit(const_cast<GameObject&>(*this), context)) return true;
    for (int i = 0; i < tf->childCount(); ++i) {
        const GameObject& child = tf->GetChild(i)->gameObject();
        if (!includeInactive && !child.active) continue;
        if (child.Walk(includeInactive, visit, context)) return true;
    }
    return false;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = tf->parent();
    return p ? &p->gameObject() : nullptr;
}

// Out of line: the header only declares Component, so it cannot destroy one.
Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    return Attach(std::move(component));
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and list entry are set before the runtime is told, because hooks run from there may
    // already use the component's object or look the component up.
    c.owner = this;
    components.push_back(std::move(component));
    runtime->OnComponentAttached(c);
    return c;
}

GameObject* GameObject::Find(std::string_view name) {
    Runtime* runtime = Runtime::Find();
    if (!runtime) return nullptr;
    for (const auto& o : runtime->Objects())
        if (o->name == name && o->activeInHierarchy() && !o->leavingScene) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Runtime* runtime = Runtime::Find();
    if (!runtime) return nullptr;
    for (const auto& o : runtime->Objects())
        if (o->tagName == tag && o->activeInHierarchy() && !o->leavingScene) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    if (Runtime* runtime = Runtime::Find())
        for (const auto& o : runtime->Objects())
            if (o->tagName == tag && o->activeInHierarchy() && !o->leavingScene) found.push_back(o.get());
    return found;
}

}  // namespace engine
