/*
 * Walks a registered type and its bases to find fields and methods, check and decode JSON into
 * instances, copy them and create them. Searches by name start at the type itself and climb
 * through Base(), so a derived declaration hides a base one of the same name, while Fields() runs
 * the other way, base first. CheckFields has to pass before DecodeFields, which skips unknown keys
 * without a word.
 */
#include "engine/reflect/TypeInfo.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/reflect/CheckContext.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

TypeInfo::TypeInfo(std::string typeName, TypeKind typeKind, std::type_index cppType, std::type_index cppBase)
    : name(std::move(typeName)), kind(typeKind), type(cppType), baseType(cppBase) {}

const TypeInfo* TypeInfo::Base() const {
    // Resolved on first use: the base may register after this type (static initialisers of
    // different files run in any order).
    if (!base && baseType != std::type_index(typeid(void))) base = TypeRegistry::Instance().Of(baseType);
    // A base that is not registered yet leaves the cache null, so the next call looks it up again.
    return base;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, not names, and counts a type as its own base.
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const FieldInfo*> all;
    // Recursion puts the topmost base's fields first. The pointers lead into the `fields` vectors,
    // so registering another field can leave them dangling.
    if (const TypeInfo* b = Base()) all = b->Fields();
    for (const auto& f : fields) all.push_back(&f);
    return all;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view methodName) const {
    std::vector<const MethodInfo*> found;
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const auto& m : t->methods)
            if (m.name == methodName) found.push_back(&m);
    return found;
}

const MethodInfo* TypeInfo::FindMethodFor(std::string_view methodName, const MethodArgument& argument) const {
    static constexpr ArgKind KIND_OF[] = {ArgKind::NONE,   ArgKind::INT,  ArgKind::FLOAT,
                                          ArgKind::STRING, ArgKind::BOOL, ArgKind::OBJECT};
    // The table is indexed by the argument's alternative, so its entries must stay in the order of
    // MethodArgument's alternatives.
    const ArgKind kind = KIND_OF[argument.index()];
    const MethodInfo* first = nullptr;
    for (const MethodInfo* m : FindMethods(methodName)) {
        // An exact match in a base beats a mismatch in the derived type: with f(FLOAT) here and
        // f(INT) in the base, an INT argument gets the base's. Only when no kind matches does the
        // first one found, the most derived, go back for Invoke to deal with.
        if (m->arg == kind) return m;
        if (!first) first = m;
    }
    return first;
}

bool TypeInfo::CheckFields(const Json& values, CheckContext& context) const {
    if (!json::IsObject(values))
        return context.Fail(std::string("expected an object, got ") + json::KindName(values));
    return json::ForEachMember(values, [&](const std::string& key, const Json& value) {
        CheckContext::Scope at(context, key);
        const FieldInfo* field = FindField(key);
        if (!field) return context.Fail(name + " has no field \"" + key + "\"");
        return field->check(value, context);
    });
}

void TypeInfo::DecodeFields(void* self, const Json& values, BuildContext& context) const {
    json::ForEachMember(values, [&](const std::string& key, const Json& value) {
        if (const FieldInfo* field = FindField(key)) field->decode(self, value, context);
        return true;
    });
}

void TypeInfo::CopyFields(const void* from, void* to, CloneContext& context) const {
    for (const FieldInfo* field : Fields()) field->copy(from, to, context);
}

bool TypeInfo::CanCreate() const {
    return componentFactory != nullptr || structFactory != nullptr;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return componentFactory ? componentFactory() : nullptr;
}

std::shared_ptr<void> TypeInfo::CreateStruct() const {
    return structFactory ? structFactory() : nullptr;
}

}  // namespace engine
