#pragma once
// Compile-time glue between C++ parameter types and MethodArgument: which kind a
// parameter is, and how an argument becomes that parameter.

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/MethodArgument.h"
#include "engine/reflect/MethodInfo.h"

namespace engine::detail {

template <class A>
using Bare = std::remove_cvref_t<A>;

/// The kind of a parameter type; `supported` is false for types data cannot pass.
template <class A, class P = Bare<A>>
struct ArgTraits {
    static constexpr bool supported =
        std::is_same_v<P, int> || std::is_same_v<P, float> || std::is_same_v<P, double> ||
        std::is_same_v<P, bool> || std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view> ||
        (std::is_pointer_v<P> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<P>>>);
    static constexpr ArgKind kind = std::is_same_v<P, bool>                                 ? ArgKind::BOOL
                                    : std::is_same_v<P, int>                                ? ArgKind::INT
                                    : std::is_same_v<P, float> || std::is_same_v<P, double> ? ArgKind::FLOAT
                                    : std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>
                                        ? ArgKind::STRING
                                    : std::is_pointer_v<P> ? ArgKind::OBJECT
                                                           : ArgKind::NONE;
};

/// An event's argument as a MethodArgument (for "dynamic" calls).
template <class A>
MethodArgument ToArgument(const A& value) {
    using P = Bare<A>;
    static_assert(ArgTraits<P>::supported, "this argument type cannot be passed to a method from data");
    if constexpr (std::is_same_v<P, bool>)
        return MethodArgument(std::in_place_type<bool>, value);
    else if constexpr (std::is_same_v<P, int>)
        return MethodArgument(std::in_place_type<int>, value);
    else if constexpr (std::is_floating_point_v<P>)
        return MethodArgument(std::in_place_type<float>, static_cast<float>(value));
    else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
        return MethodArgument(std::in_place_type<std::string>, std::string(value));
    else
        return MethodArgument(std::in_place_type<Object*>,
                              const_cast<Object*>(static_cast<const Object*>(value)));
}

/// The object argument as a pointer to `T` (a GameObject, or the first T on that object).
template <class T>
T* ObjectAs(Object* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(object)) return go;
        if (auto* c = dynamic_cast<Component*>(object)) return &c->gameObject();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(object)) return t;
        if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetComponent<std::remove_cv_t<T>>();
        if (auto* c = dynamic_cast<Component*>(object))
            return c->gameObject().GetComponent<std::remove_cv_t<T>>();
        return nullptr;
    }
}

/// A checked argument as the parameter type (an int argument passes for a float parameter).
template <class A>
Bare<A> FromArgument(const MethodArgument& argument) {
    using P = Bare<A>;
    if constexpr (std::is_same_v<P, bool>) {
        return std::get<bool>(argument);
    } else if constexpr (std::is_same_v<P, int>) {
        return std::get<int>(argument);
    } else if constexpr (std::is_floating_point_v<P>) {
        if (const int* i = std::get_if<int>(&argument)) return static_cast<P>(*i);
        return static_cast<P>(std::get<float>(argument));
    } else if constexpr (std::is_same_v<P, std::string>) {
        return std::get<std::string>(argument);
    } else if constexpr (std::is_same_v<P, std::string_view>) {
        return std::string_view(std::get<std::string>(argument));
    } else {
        return ObjectAs<std::remove_pointer_t<P>>(std::get<Object*>(argument));
    }
}

}  // namespace engine::detail
