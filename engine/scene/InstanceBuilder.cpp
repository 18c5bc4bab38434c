/*
 * Builds object hierarchies from checked descriptions or live objects in two stages. Add and
 * AddClone create objects and components at once with the roots switched off, and queue the field
 * writes; Finish drains those queues and then switches the roots on. Objects must exist before
 * fields are written because a field may refer to an object created later. The queues hold
 * pointers into the descriptions, the id scopes and the original objects, so these have to stay in
 * place until Finish returns.
 */
#include "engine/scene/InstanceBuilder.h"

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/BuildContext.h"
#include "engine/reflect/CloneContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectDesc.h"
#include "engine/scene/TemplateSlot.h"

namespace engine {

/// The ids of one file instance: a template instance gets its own, so its references stay inside it.
struct InstanceBuilder::IdScope {
    std::map<std::string, GameObject*, std::less<>> objects;
    std::map<std::string, std::vector<std::pair<std::string, Component*>>, std::less<>> components;
};

struct InstanceBuilder::PendingFields {
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* fields;
    const IdScope* scope;
};

struct InstanceBuilder::PendingCopy {
    const TypeInfo* type;
    const Component* from;
    Component* to;
};

namespace {

bool Fits(const RefQuery& query, const Component& component) {
    // The query's own predicate decides when present; otherwise the component and the wanted type
    // must both be registered, and a derived type fits a query for its base.
    if (query.accepts) return query.accepts(component);
    const TypeInfo* info = TypeRegistry::Instance().Of(component);
    return info && query.type && info->IsA(*query.type);
}

// A template because IdScope is private to InstanceBuilder: a class out here cannot name it, but
// Finish can pass it in as the argument.
template <class Scope>
class ScopeResolver : public BuildContext {
public:
    explicit ScopeResolver(const Scope& s) : scope(s) {}
    Object* ResolveReference(const RefQuery& query) const override {
        auto it = scope.objects.find(query.object);
        if (it == scope.objects.end()) return nullptr;
        GameObject* object = it->second;
        if (query.wantsObject) return object;
        if (!query.component.empty()) {
            // An id match is final: if that component does not fit, the result is null and the
            // name is not retried as a type.
            if (auto ids = scope.components.find(query.object); ids != scope.components.end())
                for (const auto& [id, component] : ids->second)
                    if (id == query.component) return Fits(query, *component) ? component : nullptr;
            const TypeInfo* named = TypeRegistry::Instance().Find(query.component);
            if (!named) return nullptr;
            for (const auto& c : object->Components()) {
                const TypeInfo* info = TypeRegistry::Instance().Of(*c);
                if (info && info->IsA(*named) && Fits(query, *c)) return c.get();
            }
            return nullptr;
        }
        for (const auto& c : object->Components())
            if (Fits(query, *c)) return c.get();
        return nullptr;
    }

private:
    const Scope& scope;
};

class MapRemap : public CloneContext {
public:
    explicit MapRemap(const std::unordered_map<Object*, Object*>& m) : map(m) {}
    Object* Remap(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }

private:
    const std::unordered_map<Object*, Object*>& map;
};

}  // namespace

InstanceBuilder::InstanceBuilder(Runtime& rt) : runtime(rt) {
    fileScope = &scopes.emplace_back();
}

// Defined here because destroying the containers needs the private structs, which the header only
// declares.
InstanceBuilder::~InstanceBuilder() = default;

GameObject& InstanceBuilder::MakeObject(const std::string& name, Transform* parent, bool top, bool active) {
    GameObject& object = runtime.CreateGameObject(name);
    // A root stays inactive until Finish; below it, objects take their own flag at once,
    // which runs nothing while the root is off.
    if (top) {
        object.SetActive(false);
        roots.emplace_back(&object, active);
    }
    if (parent) object.transform().SetParent(parent, false);
    if (!top) object.SetActive(active);
    return object;
}

GameObject& InstanceBuilder::Add(const ObjectDesc& root, Transform* parent) {
    std::vector<Component*> components;
    return Build(root, parent, *fileScope, true, components);
}

GameObject& InstanceBuilder::Build(const ObjectDesc& desc, Transform* parent, IdScope& scope, bool top,
                                   std::vector<Component*>& components) {
    GameObject* made = nullptr;
    // Override indexes count the template chain's components, deepest base first. If the base adds
    // Mover and the template on top adds Health, an override with index 1 lands on Health. Queue
    // order settles values: with 10 from the template and 20 from the patch, Finish writes 20
    // last.
    const std::size_t ownStart = components.size();
    if (desc.base) {
        IdScope& inner = scopes.emplace_back();
        made = &Build(desc.base->root, parent, inner, top, components);
        if (desc.name) made->SetName(*desc.name);
        if (desc.active) {
            // The inner Build made the single roots entry for this object, and children add none,
            // so back() is still its entry. Changing the recorded flag instead of the object keeps
            // the root off until Finish.
            if (top)
                roots.back().second = *desc.active;
            else
                made->SetActive(*desc.active);
        }
    } else {
        made = &MakeObject(desc.name.value_or("GameObject"), parent, top, desc.active.value_or(true));
    }
    GameObject& object = *made;
    if (desc.tag) object.SetTag(*desc.tag);
    if (desc.layer) object.SetLayer(*desc.layer);
    Transform& tf = object.transform();
    if (desc.position) tf.SetLocalPosition(*desc.position);
    if (desc.rotation) tf.SetLocalRotation(*desc.rotation);
    if (desc.scale) tf.SetLocalScale(*desc.scale);
    // The instance's id belongs to the file that placed it, while ids written inside the template
    // went to the inner scope.
    if (!desc.id.empty()) scope.objects[desc.id] = &object;

    // The template's own fields were queued by the inner Build; the patches go after them.
    for (const auto& patch : desc.overrides)
        pending.push_back({components[ownStart + patch.component], patch.type, &patch.fields, &scope});

    for (const auto& c : desc.components) {
        Component& component = object.AddComponent(c.type->CreateComponent());
        component.SetEnabled(c.enabled);
        if (!c.id.empty() && !desc.id.empty()) scope.components[desc.id].emplace_back(c.id, &component);
        components.push_back(&component);
        pending.push_back({&component, c.type, &c.fields, &scope});
    }
    for (const auto& child : desc.children) {
        // A fresh list, since override indexes refer to the template root's components and not to
        // those of children.
        std::vector<Component*> childComponents;
        Build(child, &tf, scope, false, childComponents);
    }
    return object;
}

GameObject& InstanceBuilder::AddClone(const GameObject& original, Transform* parent) {
    return Clone(original, parent, true);
}

GameObject& InstanceBuilder::Clone(const GameObject& original, Transform* parent, bool top) {
    GameObject& object = MakeObject(original.GetName(), parent, top, original.activeSelf());
    object.SetTag(original.tag());
    object.SetLayer(original.layer());
    const Transform& from = original.transform();
    Transform& tf = object.transform();
    tf.SetLocalPosition(from.localPosition());
    tf.SetLocalRotation(from.localRotation());
    tf.SetLocalScale(from.localScale());
    // The casts only match the map's key type; the original is not written through them. The
    // transform gets its own entry so that references to it are remapped too.
    cloned[const_cast<GameObject*>(&original)] = &object;
    cloned[const_cast<Transform*>(&from)] = &tf;

    for (const auto& c : original.Components()) {
        if (c.get() == &from) continue;
        const TypeInfo* info = TypeRegistry::Instance().Of(*c);
        // A skipped component gets no map entry, so copied references to it keep pointing at the
        // original.
        if (!info || !info->CanCreate()) {
            Log::Warning(std::string("cannot clone a component of unregistered type ") + typeid(*c).name() +
                         " on " + original.GetName());
            continue;
        }
        Component& copy = object.AddComponent(info->CreateComponent());
        copy.SetEnabled(c->IsEnabled());
        cloned[c.get()] = &copy;
        copies.push_back({info, c.get(), &copy});
    }
    for (int i = 0; i < from.childCount(); ++i) Clone(from.GetChild(i)->gameObject(), &tf, false);
    return object;
}

void InstanceBuilder::Finish() {
    for (const auto& p : pending) {
        ScopeResolver<IdScope> resolver(*p.scope);
        p.type->DecodeFields(static_cast<void*>(p.component), *p.fields, resolver);
    }
    pending.clear();
    // Copies wait until here so the map is complete: a reference to a sibling cloned later already
    // finds its counterpart.
    MapRemap remap(cloned);
    for (const auto& c : copies)
        c.type->CopyFields(static_cast<const void*>(c.from), static_cast<void*>(c.to), remap);
    copies.clear();
    for (auto& [object, active] : roots)
        if (active) object->SetActive(true);
    roots.clear();
}

}  // namespace engine
