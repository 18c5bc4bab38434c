#pragma once
// Base of everything a scene owns (objects and components): a name and a slot in
// the handle table, so `Ref<T>` can tell a live object from a removed one.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

/// A slot number plus the generation it was issued in. A slot is reused once its
/// object is gone, with a new generation, so old handles never see the new owner.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

/// The table that resolves handles. One per process; the main thread owns it.
class HandleTable {
public:
    /// Issues a handle for a new object.
    static HandleId Acquire(Object* object);
    /// Retires a handle; every Ref holding it reads as null from now on.
    static void Release(HandleId id);
    /// The object behind a handle, or null when it was retired.
    static Object* Resolve(HandleId id) {
        auto& t = Slots();
        if (id.index >= t.size()) return nullptr;
        const Slot& s = t[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeList();
};

/// Base of GameObject and Component. Owned by a scene; never deleted by game code.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name (for a component, its game object's name).
    virtual const std::string& GetName() const = 0;
    /// Stable id while the object lives; reused only after removal.
    HandleId GetHandle() const { return handle; }
    /// True once removal was requested (it still works until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested; }

protected:
    friend class Runtime;
    friend class GameObject;
    bool destroyRequested = false;

private:
    HandleId handle;
};

}  // namespace engine
