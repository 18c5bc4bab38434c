/*
 * Turns member pointers into type-erased callbacks stored in a TypeInfo, so code holding only a
 * void* can decode, copy, address or call a member. The component and struct registration
 * functions get an entry from the TypeRegistry, then run the registration body on a builder that
 * writes straight into it. Self recovers the typed object inside those callbacks, so they must be
 * given a Component* for component types and a T* for structs. Enums need no builder: their names
 * and values are copied directly.
 */
#pragma once
// TypeBuilder<T>: what a registration body receives as `type`, to list the type's
// fields and callable methods.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/reflect/Codec.h"
#include "engine/reflect/MethodBinding.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& target) : info(target) {}

    /// Registers a data field; `member` may belong to a base class of T.
    template <class C, class M>
    TypeBuilder& Field(std::string_view name, M C::*member) {
        // Naming an inherited member as &T::member yields a pointer to a member of the base that
        // declares it, so C can differ from T.
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base");
        static_assert(!std::is_function_v<M>, "use Method for member functions");
        FieldInfo field;
        field.name = std::string(name);
        field.type = typeid(M);
        field.check = &Codec<M>::Check;
        field.decode = [member](void* self, const Json& value, BuildContext& context) {
            Codec<M>::Decode(value, Self(self)->*member, context);
        };
        field.copy = [member](const void* from, void* to, CloneContext& context) {
            Codec<M>::Copy(Self(const_cast<void*>(from))->*member, Self(to)->*member, context);
        };
        field.address = [member](void* self) -> void* { return &(Self(self)->*member); };
        info.fields.push_back(std::move(field));
        return *this;
    }

    /// Registers a method data may call: no parameter, or one int, float, string, bool,
    /// GameObject* or component pointer. The return value is ignored.
    template <class C, class R>
    TypeBuilder& Method(std::string_view name, R (C::*method)()) {
        // The void stands for "no parameter" and makes AddMethod leave `arg` at NONE.
        return AddMethod<C, void>(name, [method](C& self, const MethodArgument&) { (self.*method)(); });
    }
    template <class C, class R>
    TypeBuilder& Method(std::string_view name, R (C::*method)() const) {
        return AddMethod<C, void>(name, [method](C& self, const MethodArgument&) { (self.*method)(); });
    }
    template <class C, class R, class A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A)) {
        // FromArgument strips const and reference from A, so a const std::string& parameter binds
        // to a temporary that lasts for the call. A std::string_view parameter points into
        // `argument`, so the method must not keep it after returning.
        return AddMethod<C, A>(name, [method](C& self, const MethodArgument& argument) {
            (self.*method)(detail::FromArgument<A>(argument));
        });
    }
    template <class C, class R, class A>
    TypeBuilder& Method(std::string_view name, R (C::*method)(A) const) {
        return AddMethod<C, A>(name, [method](C& self, const MethodArgument& argument) {
            (self.*method)(detail::FromArgument<A>(argument));
        });
    }

    TypeInfo& Info() { return info; }

private:
    // A component's void* was made from a Component*, so it is cast back to that first; the second
    // cast then adjusts the address if Component does not sit at the start of T.
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(self));
        else
            return static_cast<T*>(self);
    }

    template <class C, class A, class F>
    TypeBuilder& AddMethod(std::string_view name, F body) {
        static_assert(std::is_base_of_v<Component, T>, "only component types have callable methods");
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base");
        MethodInfo method;
        method.name = std::string(name);
        // Keeps the address of the TypeInfo, which must stay in place while the method is in use.
        method.owner = &info;
        if constexpr (!std::is_void_v<A>) {
            static_assert(detail::ArgTraits<A>::supported,
                          "a method called from data takes one int, float, string, bool or object pointer");
            method.arg = detail::ArgTraits<A>::kind;
            if constexpr (detail::ArgTraits<A>::kind == ArgKind::OBJECT) {
                using Pointee = std::remove_cv_t<std::remove_pointer_t<detail::Bare<A>>>;
                method.objectType = typeid(Pointee);
                method.objectIsGameObject = std::is_same_v<Pointee, GameObject>;
                if constexpr (!std::is_same_v<Pointee, GameObject>) {
                    // ArgTraits lets through a pointer to anything derived from Object; this
                    // narrows it to GameObject and components.
                    static_assert(std::is_base_of_v<Component, Pointee>,
                                  "object parameters are GameObject* or components");
                    // The dynamic_cast also accepts classes derived from Pointee. For a
                    // GameObject* parameter `accepts` stays null.
                    method.accepts = [](const Component& c) {
                        return dynamic_cast<const Pointee*>(&c) != nullptr;
                    };
                }
            }
        }
        // Makes no kind check of its own: std::get in FromArgument throws on the wrong
        // alternative, which is why Invoke asks Accepts first.
        method.call = [body](void* self, const MethodArgument& argument) { body(*Self(self), argument); };
        info.methods.push_back(std::move(method));
        return *this;
    }

    TypeInfo& info;
};

namespace detail {

template <class T, class Base>
bool RegisterComponent(const char* name, void (*body)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "HORDA_REFLECT_COMPONENT is for components");
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "the base must be a base class");
    TypeInfo& info = TypeRegistry::Instance().AddType(name, TypeKind::COMPONENT, typeid(T), typeid(Base));
    // An abstract T, or one without a default constructor, is still registered with its fields and
    // methods but gets no factory here.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.componentFactory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    TypeBuilder<T> builder(info);
    body(builder);
    // The result initialises the macro's static bool, and that initialisation is what runs this
    // function.
    return true;
}

template <class T>
bool RegisterStruct(const char* name, void (*body)(TypeBuilder<T>&)) {
    static_assert(!std::is_base_of_v<Component, T>, "components use HORDA_REFLECT_COMPONENT");
    static_assert(std::is_default_constructible_v<T>, "a data struct needs a default constructor");
    TypeInfo& info = TypeRegistry::Instance().AddType(name, TypeKind::STRUCT, typeid(T), typeid(void));
    // The shared_ptr<void> keeps the deleter made for T, so ~T still runs when the last owner
    // goes.
    info.structFactory = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    TypeBuilder<T> builder(info);
    body(builder);
    return true;
}

template <class T>
bool RegisterEnum(const char* name, std::vector<std::pair<const char*, T>> values) {
    static_assert(std::is_enum_v<T>, "HORDA_REFLECT_ENUM is for enums");
    EnumInfo& info = TypeRegistry::Instance().AddEnum(name, typeid(T));
    // Keeps the listed order, and two names for one value both stay; an enumerator equal to 5 is
    // stored as its name with the 64-bit integer 5.
    for (const auto& [valueName, value] : values)
        info.values.emplace_back(valueName, static_cast<std::int64_t>(value));
    return true;
}

}  // namespace detail
}  // namespace engine
