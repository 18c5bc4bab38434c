#pragma once
// InstanceBuilder: checked descriptions (or a live object, for clones) → objects in the runtime.
//
// Everything is made first with the roots inactive, then every field is written (so a
// reference may name an object made later), then the roots take their real active flags:
// Awake and OnEnable run with the fields already set, in file order, parents first.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class Runtime;
class Transform;
class TypeInfo;
struct ObjectDesc;

class InstanceBuilder {
public:
    explicit InstanceBuilder(Runtime& runtime);
    ~InstanceBuilder();
    InstanceBuilder(const InstanceBuilder&) = delete;
    InstanceBuilder& operator=(const InstanceBuilder&) = delete;

    /// Makes the objects of one root of a file (ids shared by every root added this way).
    /// The description must outlive Finish.
    GameObject& Add(const ObjectDesc& root, Transform* parent);
    /// Makes a copy of a live object's hierarchy; registered fields are copied in Finish.
    GameObject& AddClone(const GameObject& original, Transform* parent);
    /// Writes the fields, then activates the roots that are active.
    void Finish();

private:
    struct IdScope;
    struct PendingFields;
    struct PendingCopy;

    GameObject& Build(const ObjectDesc& desc, Transform* parent, IdScope& scope, bool top,
                      std::vector<Component*>& components);
    GameObject& Clone(const GameObject& original, Transform* parent, bool top);
    GameObject& MakeObject(const std::string& name, Transform* parent, bool top, bool active);

    Runtime& runtime;
    std::deque<IdScope> scopes;  // stable addresses: pending writes point at them
    IdScope* fileScope = nullptr;
    std::vector<PendingFields> pending;
    std::vector<PendingCopy> copies;
    std::unordered_map<Object*, Object*> cloned;      // original → copy
    std::vector<std::pair<GameObject*, bool>> roots;  // with their real active flags
};

}  // namespace engine
