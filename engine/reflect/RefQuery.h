#pragma once
// RefQuery: what a reference field in data asks the file being loaded for.

#include <string_view>

namespace engine {

class Component;
class TypeInfo;

/// A reference written as {"object": id} or {"object": id, "component": name}.
struct RefQuery {
    /// The "id" of an object of the same file.
    std::string_view object;
    /// A component "id" or type name on that object; empty for "the first that fits".
    std::string_view component;
    /// True for a reference to the object itself (Ref<GameObject>).
    bool wantsObject = false;
    /// The component type wanted, when it is registered (null for objects or unregistered types).
    const TypeInfo* type = nullptr;
    /// Whether a live component fits the reference's C++ type.
    bool (*accepts)(const Component& component) = nullptr;
};

}  // namespace engine
