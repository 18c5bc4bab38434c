#pragma once
// SceneList: the components of one kind that are enabled on active objects, joined in their
// OnEnable and left in OnDisable, so nothing has to search the scene for them each frame.
// They stay in scene order (objects in creation order, then each object's components in the
// order they were added), the order a walk over the scene would find them in: whatever is
// drawn or hit in that order keeps it, whatever order things were switched on in.

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

/// Each item names the component it belongs to (itself, for a component), whose place in the
/// scene decides its place in the list.
template <class T>
class SceneList {
public:
    /// The one list of kind T.
    static SceneList& Instance() {
        static SceneList list;
        return list;
    }

    void Add(T& item, const Component& owner) {
        const Entry entry{&item, &owner, Runtime::Find()};
        list.insert(std::upper_bound(list.begin(), list.end(), entry, Before), entry);
    }
    void Remove(T& item) {
        std::erase_if(list, [&item](const Entry& e) { return e.item == &item; });
    }
    /// The items of `runtime`, in scene order, into `out`.
    void Collect(const Runtime* runtime, std::vector<T*>& out) const {
        out.clear();
        if (!runtime) return;
        for (const Entry& e : list)
            if (e.runtime == runtime) out.push_back(e.item);
    }

private:
    struct Entry {
        T* item;
        const Component* owner;
        // Runtimes may live side by side (tests); each draws only its own scene.
        const Runtime* runtime;
    };
    static bool Before(const Entry& a, const Entry& b) {
        const Component& ca = *a.owner;
        const Component& cb = *b.owner;
        const unsigned long long oa = ca.transform().attachOrder(), ob = cb.transform().attachOrder();
        if (oa != ob) return oa < ob;
        return ca.attachOrder() < cb.attachOrder();
    }
    std::vector<Entry> list;
};

/// One item's place in SceneList<T>::Instance(). Joining twice or leaving twice does nothing,
/// and the place is left when its holder is destroyed, so the list never holds a freed item.
template <class T>
class SceneListEntry {
public:
    SceneListEntry() = default;
    SceneListEntry(const SceneListEntry&) = delete;
    SceneListEntry& operator=(const SceneListEntry&) = delete;
    ~SceneListEntry() { Leave(); }

    /// Puts `item` in the list at the place `owner` has in the scene.
    void Join(T& item, const Component& owner) {
        if (joined) return;
        joined = &item;
        SceneList<T>::Instance().Add(item, owner);
    }
    void Leave() {
        if (!joined) return;
        SceneList<T>::Instance().Remove(*joined);
        joined = nullptr;
    }

private:
    T* joined = nullptr;
};

}  // namespace engine
