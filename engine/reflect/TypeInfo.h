#pragma once
// TypeInfo: a registered component or struct type, its fields and callable methods.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/MethodInfo.h"

namespace engine {

class Component;

enum class TypeKind { COMPONENT, STRUCT };

class TypeInfo {
public:
    TypeInfo(std::string name, TypeKind kind, std::type_index type, std::type_index baseType);

    /// The name data uses ("Rigidbody").
    const std::string& Name() const { return name; }
    TypeKind Kind() const { return kind; }
    std::type_index Type() const { return type; }
    /// The registered base type, or null for Component and for structs.
    const TypeInfo* Base() const;
    /// This type or one of its bases is `other`.
    bool IsA(const TypeInfo& other) const;

    /// Fields and methods declared by this type itself.
    const std::vector<FieldInfo>& OwnFields() const { return fields; }
    const std::vector<MethodInfo>& OwnMethods() const { return methods; }
    /// Every field, the base types' first.
    std::vector<const FieldInfo*> Fields() const;
    /// A field of this type or a base; null when none has that name.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// A method of this type or a base; null when none has that name.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    /// Every method of this name here and in the bases, this type's first: a name may be
    /// registered once per argument kind (DealDamage() and DealDamage(target)).
    std::vector<const MethodInfo*> FindMethods(std::string_view methodName) const;
    /// The method of this name whose argument kind is `argument`'s, else the first of the name.
    const MethodInfo* FindMethodFor(std::string_view methodName, const MethodArgument& argument) const;

    /// Checks a "fields" object: every key a field of this type, every value fitting it.
    bool CheckFields(const Json& values, CheckContext& context) const;
    /// Writes checked field values into `self` (a Component* for components, else the struct).
    void DecodeFields(void* self, const Json& values, BuildContext& context) const;
    /// Copies every registered field from one instance to another.
    void CopyFields(const void* from, void* to, CloneContext& context) const;

    /// Data can create this type (a concrete component, or any struct).
    bool CanCreate() const;
    /// A new component of this type; null for abstract types and Transform.
    std::unique_ptr<Component> CreateComponent() const;
    /// A new default struct of this type; null for components.
    std::shared_ptr<void> CreateStruct() const;

    // Filled by registration (TypeBuilder and the registry).
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::unique_ptr<Component> (*componentFactory)() = nullptr;
    std::shared_ptr<void> (*structFactory)() = nullptr;

private:
    std::string name;
    TypeKind kind;
    std::type_index type;
    std::type_index baseType;
    mutable const TypeInfo* base = nullptr;
};

}  // namespace engine
