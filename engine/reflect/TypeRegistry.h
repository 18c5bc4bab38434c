#pragma once
// TypeRegistry: every type that data may name. Types register once, from static
// initialisers next to their definitions (see Reflect.h); the registry is filled before
// main and only read afterwards.

#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/MethodArgument.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Component;
class GameObject;

/// A component on an object together with the method of it that was asked for.
struct MethodTarget {
    Component* component = nullptr;
    const MethodInfo* method = nullptr;
};

class TypeRegistry {
public:
    /// The process-wide registry; Component and Transform are always in it.
    static TypeRegistry& Instance();

    /// A component or struct type by its data name, or null.
    const TypeInfo* Find(std::string_view name) const;
    /// A type by its C++ type, or null when it was not registered.
    const TypeInfo* Of(std::type_index type) const;
    /// The registered type of a live component (its most derived type), or null.
    const TypeInfo* Of(const Component& component) const;
    /// An enum by data name or C++ type, or null.
    const EnumInfo* FindEnum(std::string_view name) const;
    const EnumInfo* EnumOf(std::type_index type) const;
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types; }

    /// Calls method `method` (declared by the component's type or a base) on `component`.
    Status CallMethod(Component& component, std::string_view method, const MethodArgument& argument) const;
    /// Every component of `object` whose type has a method named `method`, in component order.
    std::vector<MethodTarget> FindMethodTargets(const GameObject& object, std::string_view method) const;
    /// Calls `method` on every component of `object` that has it; returns how many were called.
    /// A component whose method does not accept the argument is skipped with a logged error.
    int InvokeByName(GameObject& object, std::string_view method, const MethodArgument& argument) const;

    /// Registration; a second type with a name already taken is refused with a logged error.
    TypeInfo& AddType(std::string_view name, TypeKind kind, std::type_index type, std::type_index baseType);
    EnumInfo& AddEnum(std::string_view name, std::type_index type);

private:
    TypeRegistry();
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::vector<std::unique_ptr<EnumInfo>> enums;
    std::vector<std::unique_ptr<TypeInfo>> rejected;
    std::vector<std::unique_ptr<EnumInfo>> rejectedEnums;
    std::unordered_map<std::string_view, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string_view, EnumInfo*> enumsByName;
    std::unordered_map<std::type_index, EnumInfo*> enumsByType;
};

/// The registered type of T, or null.
template <class T>
const TypeInfo* TypeOf() {
    return TypeRegistry::Instance().Of(typeid(T));
}

}  // namespace engine
