#pragma once
// Ref<T>: the only way to hold on to a scene object across frames. It reads as
// null once the object is removed, so "missing or destroyed" is one test.

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A non-owning handle to an Object (or a subclass). Cheap to copy; no allocation.
/// Compares equal to nullptr when never set or when its object was removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id(object ? object->GetHandle() : HandleId{}) {}
    Ref(T& object) : id(object.GetHandle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id(other.Handle()) {}

    /// The object, or null when it is gone. Valid for the current call only.
    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        // Two removed objects are both "null", so they compare equal, as null does.
        const Object* a = Get();
        const Object* b = other.Get();
        return a == b;
    }
    bool operator==(const T* other) const { return Get() == other; }

    /// The raw handle, for tables keyed by object.
    HandleId Handle() const { return id; }

private:
    HandleId id;
};

/// Casts a Ref down the hierarchy; null when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace engine
