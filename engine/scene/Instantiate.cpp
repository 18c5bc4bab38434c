/*
 * Creates objects at run time by driving an InstanceBuilder through one short sequence: add the
 * root, set its pose, call Finish. The pose goes in between because Finish may run Awake and
 * OnEnable, which then see the final position. The builder lives only for the call, and a missing
 * runtime yields null with a logged error.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/InstanceBuilder.h"
#include "engine/scene/TemplateSlot.h"

namespace engine {

namespace {

// Position and rotation come as a pair: only position is tested, so a caller passes both or
// neither. Null keeps the pose the template's description gave the root.
GameObject* Build(const TemplateRef& templ, const Vector3* position, const Quaternion* rotation,
                  Transform* parent) {
    Runtime* runtime = Runtime::Find();
    if (!runtime) {
        Log::Error("Instantiate: no runtime");
        return nullptr;
    }
    if (!templ) {
        Log::Error("Instantiate: empty template" +
                   (templ.path().empty() ? std::string() : " " + templ.path()));
        return nullptr;
    }
    // The handle keeps the template alive while its description is read.
    const TemplateRef keep = templ;
    InstanceBuilder builder(*runtime);
    GameObject& root = builder.Add(keep.Slot()->root, parent);
    if (position) root.transform().SetPositionAndRotation(*position, *rotation);
    builder.Finish();
    return &root;
}

}  // namespace

GameObject* Instantiate(const TemplateRef& templ, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Build(templ, &position, &rotation, parent);
}

GameObject* Instantiate(const TemplateRef& templ) {
    return Build(templ, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Runtime* runtime = Runtime::Find();
    if (!runtime) {
        Log::Error("Instantiate: no runtime");
        return nullptr;
    }
    InstanceBuilder builder(*runtime);
    GameObject& root = builder.AddClone(original, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    builder.Finish();
    return &root;
}

}  // namespace engine
