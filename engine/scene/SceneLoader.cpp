/*
 * Turns parsed scene, template and asset files into descriptions and asset structs, rejecting bad
 * input with an error that carries its place in the file. A FileReader makes two passes over
 * objects: ReadObject fills an ObjectDesc and collects ids, then CheckFieldValues checks the
 * stored field values, which may call for CheckReference. The passes share the id table, so the
 * first has to cover the whole file before the second begins. Templates named along the way load
 * through ResourceCache, which calls ReadTemplate for one not yet cached. Assets are checked and
 * decoded in one go.
 */
#include "engine/scene/SceneLoader.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/AssetSlot.h"
#include "engine/scene/DataFile.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/TemplateSlot.h"

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + json::Clip(text) + "\"";
}

struct IndexedComponent {
    const TypeInfo* type = nullptr;
    std::string id;
};

/// The components an object ends up with: its templates' first, then its own.
void CollectComponents(const ObjectDesc& desc, std::vector<IndexedComponent>& out) {
    // The order is a contract with InstanceBuilder::Build, which fills its component list the same
    // way: with Mover in the base and Health in the template on top, Mover is 0 and Health is 1.
    // OverrideDesc stores such an index, so changing one side alone would patch the wrong
    // component.
    if (desc.base) CollectComponents(desc.base->root, out);
    for (const auto& c : desc.components) out.push_back({c.type, c.id});
}

/// Checks one file in two passes: structure first (types, ids, templates), then field
/// values, so a reference may name an object further down the file.
class FileReader : public CheckContext {
public:
    explicit FileReader(std::string file) : CheckContext(std::move(file)) {}

    bool ReadObject(const Json& value, ObjectDesc& desc);
    bool CheckFieldValues(const ObjectDesc& desc);
    bool CheckReference(const RefQuery& query) override;

private:
    bool ReadTransform(const Json& value, ObjectDesc& desc);
    bool ReadComponent(const Json& value, ComponentDesc& desc);
    bool ReadOverrides(const Json& value, ObjectDesc& desc);
    bool Expect(bool ok, const char* what, const Json& value) {
        return ok || Fail(std::string("expected ") + what + ", got " + json::KindName(value));
    }

    // Ids of this file alone; a template's ids sit in the reader that read it, so the same id may
    // appear in both. The pointers lead into the description being filled, whose vectors must not
    // grow after an object is entered.
    std::map<std::string, const ObjectDesc*, std::less<>> ids;
};

bool OnlyKeys(CheckContext& context, const Json& value, std::initializer_list<std::string_view> allowed) {
    return json::ForEachMember(value, [&](const std::string& key, const Json&) {
        for (auto a : allowed)
            if (key == a) return true;
        CheckContext::Scope at(context, key);
        return context.Fail("unknown key " + Quoted(key));
    });
}

bool FileReader::ReadObject(const Json& value, ObjectDesc& desc) {
    if (!Expect(value.is_object(), "an object", value)) return false;
    if (!OnlyKeys(*this, value,
                  {"id", "name", "tag", "layer", "active", "transform", "components", "children", "template",
                   "overrides"}))
        return false;

    if (auto it = value.find("id"); it != value.end()) {
        Scope at(*this, "id");
        if (!Expect(it->is_string(), "a string", *it)) return false;
        desc.id = it->get<std::string>();
        if (desc.id.empty()) return Fail("an id may not be empty");
        if (ids.count(desc.id)) return Fail("duplicate id " + Quoted(desc.id));
        ids.emplace(desc.id, &desc);
    }
    for (const char* key : {"name", "tag"}) {
        if (auto it = value.find(key); it != value.end()) {
            Scope at(*this, key);
            if (!Expect(it->is_string(), "a string", *it)) return false;
            (key[0] == 'n' ? desc.name : desc.tag) = it->get<std::string>();
        }
    }
    if (auto it = value.find("layer"); it != value.end()) {
        Scope at(*this, "layer");
        // The codec check has to pass before GetInt reads the number; the range test then lets 31
        // through and refuses 32 and -1.
        if (!Codec<int>::Check(*it, *this)) return false;
        const auto layer = json::GetInt(*it);
        if (layer < 0 || layer > 31) return Fail("expected a layer from 0 to 31, got " + json::Dump(*it));
        desc.layer = static_cast<int>(layer);
    }
    if (auto it = value.find("active"); it != value.end()) {
        Scope at(*this, "active");
        if (!Codec<bool>::Check(*it, *this)) return false;
        desc.active = it->get<bool>();
    }
    if (auto it = value.find("transform"); it != value.end()) {
        Scope at(*this, "transform");
        if (!ReadTransform(*it, desc)) return false;
    }
    if (auto it = value.find("template"); it != value.end()) {
        Scope at(*this, "template");
        if (!Expect(it->is_string(), "a template path", *it)) return false;
        // Loading checks the template's file in full before returning, unless that file is already
        // being loaded further up the call chain; then the slot comes back with ready still false.
        Loaded<TemplateSlot> base = ResourceCache::LoadTemplate(it->get<std::string>());
        if (!base.Ok()) return base.pathProblem ? Fail(base.error) : FailWith(base.error);
        // Accepting an unfinished template as a base could make a chain that leads back to itself,
        // and CollectComponents would recurse without end. A circle through field values is
        // allowed, as those do not go through here.
        if (!base.slot->ready) return Fail("template " + Quoted(base.slot->path) + " contains itself");
        desc.base = base.slot;
    }
    // Read after "template" whatever the order in the JSON, because matching needs desc.base.
    if (auto it = value.find("overrides"); it != value.end()) {
        Scope at(*this, "overrides");
        if (!desc.base) return Fail("overrides need a \"template\"");
        if (!ReadOverrides(*it, desc)) return false;
    }
    if (auto it = value.find("components"); it != value.end()) {
        Scope at(*this, "components");
        if (!Expect(it->is_array(), "an array", *it)) return false;
        desc.components.resize(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            Scope element(*this, i);
            if (!ReadComponent((*it)[i], desc.components[i])) return false;
        }
    }
    if (auto it = value.find("children"); it != value.end()) {
        Scope at(*this, "children");
        if (!Expect(it->is_array(), "an array", *it)) return false;
        // Sized once: the id index points into this vector.
        desc.children.resize(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            Scope element(*this, i);
            if (!ReadObject((*it)[i], desc.children[i])) return false;
        }
    }
    return true;
}

bool FileReader::ReadTransform(const Json& value, ObjectDesc& desc) {
    if (!Expect(value.is_object(), "an object", value)) return false;
    if (!OnlyKeys(*this, value, {"position", "rotation", "scale"})) return false;
    BuildContext none;
    if (auto it = value.find("position"); it != value.end()) {
        Scope at(*this, "position");
        if (!Codec<Vector3>::Check(*it, *this)) return false;
        // The optional is filled only after the check passed; a key left out leaves it empty, and
        // the builder then keeps the pose already there.
        Codec<Vector3>::Decode(*it, desc.position.emplace(), none);
    }
    if (auto it = value.find("rotation"); it != value.end()) {
        Scope at(*this, "rotation");
        if (!Codec<Quaternion>::Check(*it, *this)) return false;
        Codec<Quaternion>::Decode(*it, desc.rotation.emplace(), none);
    }
    if (auto it = value.find("scale"); it != value.end()) {
        Scope at(*this, "scale");
        if (!Codec<Vector3>::Check(*it, *this)) return false;
        Codec<Vector3>::Decode(*it, desc.scale.emplace(), none);
    }
    return true;
}

bool FileReader::ReadComponent(const Json& value, ComponentDesc& desc) {
    if (!Expect(value.is_object(), "an object", value)) return false;
    if (!OnlyKeys(*this, value, {"type", "id", "enabled", "fields"})) return false;
    // Saved while the scopes still describe this entry; by the second pass they have been closed.
    desc.where = Segments();
    auto type = value.find("type");
    if (type == value.end()) return Fail("missing \"type\"");
    {
        Scope at(*this, "type");
        if (!Expect(type->is_string(), "a string", *type)) return false;
        const std::string name = type->get<std::string>();
        desc.type = TypeRegistry::Instance().Find(name);
        if (!desc.type || desc.type->Kind() != TypeKind::COMPONENT)
            return Fail("unknown type " + Quoted(name));
        // An object has a transform from the start, and InstanceBuilder writes the pose into that
        // one, so data may not add a second.
        if (desc.type == TypeOf<Transform>())
            return Fail("the transform is set by the object's \"transform\" entry");
        if (!desc.type->CanCreate())
            return Fail("type " + Quoted(name) + " cannot be created (it is abstract)");
    }
    if (auto it = value.find("id"); it != value.end()) {
        Scope at(*this, "id");
        if (!Expect(it->is_string(), "a string", *it)) return false;
        desc.id = it->get<std::string>();
    }
    if (auto it = value.find("enabled"); it != value.end()) {
        Scope at(*this, "enabled");
        if (!Codec<bool>::Check(*it, *this)) return false;
        desc.enabled = it->get<bool>();
    }
    // Stored unchecked: the values may refer to ids further down the file. Without "fields" the
    // description keeps its default empty object.
    if (auto it = value.find("fields"); it != value.end()) desc.fields = *it;
    return true;
}

bool FileReader::ReadOverrides(const Json& value, ObjectDesc& desc) {
    if (!Expect(value.is_object(), "an object", value)) return false;
    std::vector<IndexedComponent> rootComponents;
    CollectComponents(desc.base->root, rootComponents);
    for (auto it = value.begin(); it != value.end(); ++it) {
        Scope at(*this, it.key());
        // The size stands for not found, and both loops stop once `found` moves off it. With three
        // components it starts at 3; a match at 1 ends the search. Ids are tried first, then a
        // type name, which also matches derived types, and the first match in list order wins.
        std::size_t found = rootComponents.size();
        for (std::size_t i = 0; i < rootComponents.size() && found == rootComponents.size(); ++i)
            if (rootComponents[i].id == it.key()) found = i;
        if (const TypeInfo* named = TypeRegistry::Instance().Find(it.key()))
            for (std::size_t i = 0; i < rootComponents.size() && found == rootComponents.size(); ++i)
                if (rootComponents[i].type->IsA(*named)) found = i;
        if (found == rootComponents.size())
            return Fail("template " + Quoted(desc.base->path) + " has no component " + Quoted(it.key()) +
                        " on its root");
        OverrideDesc patch;
        patch.component = found;
        patch.type = rootComponents[found].type;
        patch.fields = it.value();
        patch.where = Segments();
        desc.overrides.push_back(std::move(patch));
    }
    return true;
}

// Checks only what this file wrote; a template's own fields were checked when its file was read.
// Needs a successful ReadObject first, since it uses a component's type without a null test.
bool FileReader::CheckFieldValues(const ObjectDesc& desc) {
    for (const auto& c : desc.components) {
        SetSegments(c.where);
        Scope at(*this, "fields");
        if (!c.type->CheckFields(c.fields, *this)) return false;
    }
    for (const auto& o : desc.overrides) {
        // The saved place is already the override's key, and the values sit directly under it, so
        // no "fields" step is added.
        SetSegments(o.where);
        if (!o.type->CheckFields(o.fields, *this)) return false;
    }
    for (const auto& child : desc.children)
        if (!CheckFieldValues(child)) return false;
    return true;
}

bool FileReader::CheckReference(const RefQuery& query) {
    auto it = ids.find(query.object);
    if (it == ids.end()) return Fail("no object with id " + Quoted(query.object));
    if (query.wantsObject) return true;
    // Data does not list the transform among the components, yet a reference may ask for it, so it
    // is put in by hand.
    std::vector<IndexedComponent> components{{TypeOf<Transform>(), ""}};
    CollectComponents(*it->second, components);
    const std::string object = Quoted(query.object);

    if (!query.component.empty()) {
        // Ids beat type names, as in the builder's lookup. The `!found` tests keep the first
        // match, and the pointer stays valid because `components` no longer changes.
        const IndexedComponent* found = nullptr;
        for (const auto& c : components)
            if (!found && !c.id.empty() && c.id == query.component) found = &c;
        if (const TypeInfo* named = TypeRegistry::Instance().Find(query.component))
            for (const auto& c : components)
                if (!found && c.type->IsA(*named)) found = &c;
        if (!found) return Fail("object " + object + " has no component " + Quoted(query.component));
        if (query.type && !found->type->IsA(*query.type))
            return Fail("component " + Quoted(query.component) + " of object " + object + " is not a " +
                        query.type->Name());
        return true;
    }
    // An unregistered C++ type can only be looked for once the objects exist.
    if (!query.type) return true;
    for (const auto& c : components)
        if (c.type->IsA(*query.type)) return true;
    return Fail("object " + object + " has no " + query.type->Name() + " component");
}

}  // namespace

Result<std::shared_ptr<const SceneDesc>> SceneLoader::ReadScene(std::string_view path) {
    DataFile file = DataFile::Read(path);
    FileReader reader(file.path);
    if (!file.Ok()) {
        // No other file names a scene, so it reports its own path problems.
        if (file.pathProblem) reader.Fail(file.error);
        return file.pathProblem ? reader.ToError() : Error{file.error};
    }
    auto scene = std::make_shared<SceneDesc>();
    scene->path = file.path;
    const Json& top = file.value;
    if (!top.is_object()) {
        reader.Fail(std::string("expected an object, got ") + json::KindName(top));
        return Error{reader.ErrorText()};
    }
    if (!OnlyKeys(reader, top, {"objects"})) return Error{reader.ErrorText()};
    if (auto it = top.find("objects"); it != top.end()) {
        CheckContext::Scope at(reader, "objects");
        if (!it->is_array()) {
            reader.Fail(std::string("expected an array, got ") + json::KindName(*it));
            return Error{reader.ErrorText()};
        }
        // Sized before any root is read, because the reader's id table keeps pointers to these
        // elements.
        scene->roots.resize(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            CheckContext::Scope element(reader, i);
            if (!reader.ReadObject((*it)[i], scene->roots[i])) return Error{reader.ErrorText()};
        }
    }
    // Runs after the last root was read, so a field in the first root may name an object in the
    // last.
    for (const auto& root : scene->roots)
        if (!reader.CheckFieldValues(root)) return Error{reader.ErrorText()};
    return std::shared_ptr<const SceneDesc>(std::move(scene));
}

Status SceneLoader::ReadTemplate(const DataFile& file, ObjectDesc& root) {
    FileReader reader(file.path);
    // The `||` skips the second pass after a failed first one, whose component types may still be
    // null. On failure `root` is left partly filled, and ResourceCache drops the slot.
    if (!reader.ReadObject(file.value, root) || !reader.CheckFieldValues(root))
        return Error{reader.ErrorText()};
    return {};
}

Status SceneLoader::ReadAsset(const DataFile& file, const TypeInfo* expected, AssetSlot& slot) {
    // This reader's id table stays empty, so a field that names a scene object fails in
    // CheckReference.
    FileReader reader(file.path);
    const Json& top = file.value;
    if (!top.is_object()) {
        reader.Fail(std::string("expected an object, got ") + json::KindName(top));
        return Error{reader.ErrorText()};
    }
    if (!OnlyKeys(reader, top, {"type", "fields"})) return Error{reader.ErrorText()};
    auto type = top.find("type");
    if (type == top.end()) {
        reader.Fail("missing \"type\"");
        return Error{reader.ErrorText()};
    }
    const TypeInfo* info = nullptr;
    {
        CheckContext::Scope at(reader, "type");
        if (!type->is_string()) {
            reader.Fail(std::string("expected a string, got ") + json::KindName(*type));
            return Error{reader.ErrorText()};
        }
        const std::string name = type->get<std::string>();
        info = TypeRegistry::Instance().Find(name);
        if (!info || info->Kind() != TypeKind::STRUCT) {
            reader.Fail("unknown data asset type " + Quoted(name));
            return Error{reader.ErrorText()};
        }
        // The type must match exactly; one derived from the expected struct is refused. A null
        // `expected` takes any registered struct.
        if (expected && info != expected) {
            reader.Fail("expected a " + expected->Name() + " asset, got " + Quoted(name));
            return Error{reader.ErrorText()};
        }
    }
    const Json none = Json::object();
    auto fields = top.find("fields");
    // Refers to `none` or into the file's JSON, both of which outlive it; a missing "fields" is
    // treated as an empty object.
    const Json& values = fields == top.end() ? none : *fields;
    {
        CheckContext::Scope at(reader, "fields");
        if (!info->CheckFields(values, reader)) return Error{reader.ErrorText()};
    }
    // The slot is filled only after the checks passed. Files that named this asset while it was
    // loading hold the same slot and see the data from here on; ResourceCache sets ready after
    // this returns.
    slot.type = info;
    slot.data = info->CreateStruct();
    BuildContext noObjects;
    info->DecodeFields(slot.data.get(), values, noObjects);
    return {};
}

}  // namespace engine
