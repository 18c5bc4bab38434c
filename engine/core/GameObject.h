#pragma once
// GameObject: a named thing in the scene with a transform and a list of components.
// The runtime owns it; code keeps Ref<GameObject> across frames.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Runtime;

class GameObject final : public Object {
public:
    /// Creates an object in the current runtime's scene; see Runtime::CreateGameObject.
    static GameObject& Create(std::string name = "GameObject");

    ~GameObject() override;

    const std::string& GetName() const override { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& tag() const { return tagName; }
    void SetTag(std::string value) { tagName = std::move(value); }
    bool CompareTag(std::string_view value) const { return tagName == value; }
    /// Physics layer, 0 to 31 (values outside are clamped).
    int layer() const { return layerIndex; }
    void SetLayer(int value);

    Transform& transform() const { return *tf; }

    /// The object's own active flag.
    bool activeSelf() const { return active; }
    /// Active itself and every ancestor is active.
    bool activeInHierarchy() const;
    /// True once the object has been torn down by a removal, until it is dropped from the
    /// scene at the end of that removal pass; finds skip it.
    bool isLeavingScene() const { return leavingScene; }
    /// Activating runs pending Awake and OnEnable down the hierarchy; deactivating runs
    /// OnDisable and stops the routines of every component that stops being active.
    void SetActive(bool value);

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    /// Adds an already made component (used by data loading through the type registry).
    Component& AddComponent(std::unique_ptr<Component> component);

    /// The first component of type T (or derived) on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every component of type T on this object, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    /// Depth-first search of this object and its descendants; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(
            includeInactive,
            [](GameObject& o, void* ctx) {
                return (*static_cast<T**>(ctx) = o.GetComponent<T>()) != nullptr;
            },
            &found);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Walk(
            includeInactive,
            [](GameObject& o, void* ctx) {
                auto& list = *static_cast<std::vector<T*>*>(ctx);
                for (const auto& c : o.components)
                    if (auto* t = dynamic_cast<T*>(c.get())) list.push_back(t);
                return false;
            },
            &found);
        return found;
    }
    /// This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }

    /// All components, the transform first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// First active object with this name in the scene, or null.
    static GameObject* Find(std::string_view name);
    /// First active object with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with this tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Runtime;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string name);
    Component& Attach(std::unique_ptr<Component> component);
    /// Runs Awake/OnEnable (becoming active) or OnDisable (becoming inactive) below this object.
    void PropagateActive(bool nowActive);
    /// Depth-first walk of this object and its descendants; stops when `visit` returns true.
    bool Walk(bool includeInactive, bool (*visit)(GameObject&, void*), void* context) const;
    GameObject* ParentObject() const;

    std::string name;
    std::string tagName = "Untagged";
    int layerIndex = 0;
    bool active = true;
    bool leavingScene = false;  // torn down in the current removal batch; erased at its end
    Transform* tf = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    Runtime* runtime = nullptr;
};

}  // namespace engine
