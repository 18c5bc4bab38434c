#pragma once
// Registers a value that data writes through a setter (so that writing it keeps other
// state in step) as a data field of a component type. Used by the user-interface types'
// registrations only.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/Reflect.h"

namespace engine::detail {

/// Adds field `name` of type V to `type`: data is decoded into a V and handed to
/// `set(T&, V)`; cloning calls `copy(const T& original, T& clone)`.
template <class V, class T, class Set, class Copy>
void ReflectProperty(TypeBuilder<T>& type, std::string_view name, Set set, Copy copy) {
    static_assert(std::is_base_of_v<Component, T>);
    FieldInfo field;
    field.name = std::string(name);
    field.type = typeid(V);
    field.check = &Codec<V>::Check;
    field.decode = [set](void* self, const Json& value, BuildContext& context) {
        V decoded{};
        Codec<V>::Decode(value, decoded, context);
        set(*static_cast<T*>(static_cast<Component*>(self)), decoded);
    };
    field.copy = [copy](const void* from, void* to, CloneContext&) {
        copy(*static_cast<const T*>(static_cast<const Component*>(from)),
             *static_cast<T*>(static_cast<Component*>(to)));
    };
    // There is no member to point at: the value only exists through the accessors.
    field.address = [](void*) -> void* { return nullptr; };
    type.Info().fields.push_back(std::move(field));
}

}  // namespace engine::detail
