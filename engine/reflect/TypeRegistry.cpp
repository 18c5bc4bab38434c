#include "engine/reflect/TypeRegistry.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {

const char* RegisteredName(const Component& component) {
    const TypeInfo* info = TypeRegistry::Instance().Of(component);
    return info ? info->Name().c_str() : nullptr;
}

// Components answer TypeName() from here whenever the registry is part of the program.
[[maybe_unused]] const bool typeNamesInstalled = (detail::SetTypeNameLookup(&RegisteredName), true);

}  // namespace

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    // The two engine types every object has are registered here rather than by a static
    // initialiser, so they exist before any other type names them as a base.
    TypeInfo& component = AddType("Component", TypeKind::COMPONENT, typeid(Component), typeid(void));
    TypeBuilder<Component>(component).Method("SetEnabled", &Component::SetEnabled);
    // A transform is written through its object's "transform" entry, never as a component.
    AddType("Transform", TypeKind::COMPONENT, typeid(Transform), typeid(Component));
}

TypeInfo& TypeRegistry::AddType(std::string_view name, TypeKind kind, std::type_index type,
                                std::type_index baseType) {
    auto made = std::make_unique<TypeInfo>(std::string(name), kind, type, baseType);
    TypeInfo& info = *made;
    if (byName.count(info.Name()) || byType.count(type)) {
        Log::Error("type \"" + std::string(name) +
                   "\" is registered twice; the second registration is ignored");
        // Kept alive but unreachable, so the registration body still has somewhere to write.
        rejected.push_back(std::move(made));
        return info;
    }
    types.push_back(std::move(made));
    byName.emplace(info.Name(), &info);
    byType.emplace(type, &info);
    return info;
}

EnumInfo& TypeRegistry::AddEnum(std::string_view name, std::type_index type) {
    auto made = std::make_unique<EnumInfo>();
    made->name = std::string(name);
    made->type = type;
    EnumInfo& info = *made;
    if (enumsByName.count(info.name) || enumsByType.count(type)) {
        Log::Error("enum \"" + std::string(name) +
                   "\" is registered twice; the second registration is ignored");
        rejectedEnums.push_back(std::move(made));
        return info;
    }
    enums.push_back(std::move(made));
    enumsByName.emplace(info.name, &info);
    enumsByType.emplace(type, &info);
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Component& component) const {
    return Of(typeid(component));
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    auto it = enumsByName.find(name);
    return it == enumsByName.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::EnumOf(std::type_index type) const {
    auto it = enumsByType.find(type);
    return it == enumsByType.end() ? nullptr : it->second;
}

Status TypeRegistry::CallMethod(Component& component, std::string_view method,
                                const MethodArgument& argument) const {
    const TypeInfo* info = Of(component);
    if (!info) return Error{std::string(typeid(component).name()) + " is not a registered type"};
    const MethodInfo* found = info->FindMethodFor(method, argument);
    if (!found) return Error{info->Name() + " has no method \"" + std::string(method) + "\""};
    return found->Invoke(component, argument);
}

std::vector<MethodTarget> TypeRegistry::FindMethodTargets(const GameObject& object,
                                                          std::string_view method) const {
    std::vector<MethodTarget> found;
    for (const auto& c : object.Components()) {
        const TypeInfo* info = Of(*c);
        if (!info) continue;
        if (const MethodInfo* m = info->FindMethod(method)) found.push_back({c.get(), m});
    }
    return found;
}

int TypeRegistry::InvokeByName(GameObject& object, std::string_view method,
                               const MethodArgument& argument) const {
    int called = 0;
    // Targets first, calls after: a called method may add or remove components.
    for (auto [component, m] : FindMethodTargets(object, method)) {
        // A name registered for several argument kinds answers with the one this call fits.
        if (const TypeInfo* info = Of(*component)) m = info->FindMethodFor(method, argument);
        if (Status s = m->Invoke(*component, argument); s)
            ++called;
        else
            Log::Error(s.ErrorText());
    }
    return called;
}

}  // namespace engine
