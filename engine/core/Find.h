#pragma once
// Scene-wide lookups by component type, for singletons' lazy lookups and tests.
// They walk the scene, so call them from Awake or Start and keep the result.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

/// The first T on an object active in the hierarchy (in creation order), or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Runtime* runtime = Runtime::Find();
    if (!runtime) return nullptr;
    for (const auto& o : runtime->Objects()) {
        if (o->isLeavingScene() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* c = o->template GetComponent<T>()) return c;
    }
    return nullptr;
}

/// Every T on objects active in the hierarchy, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    Runtime* runtime = Runtime::Find();
    if (!runtime) return found;
    for (const auto& o : runtime->Objects()) {
        if (o->isLeavingScene() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* c : o->template GetComponents<T>()) found.push_back(c);
    }
    return found;
}

/// Requests removal of an object or component at the end of the frame.
inline void Destroy(Object* object) {
    if (Runtime* runtime = Runtime::Find()) runtime->Destroy(object);
}
inline void Destroy(Object& object) {
    Destroy(&object);
}

}  // namespace engine
