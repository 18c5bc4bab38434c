#pragma once
// Making objects at run time from templates, or by copying a live object.

#include "engine/core/Transform.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

class GameObject;

/// Builds an instance of the template at a world pose, under `parent` if given. If the
/// template's root is active, Awake and OnEnable of the instance run before this returns.
/// Null (with a logged error) for an empty template or when no runtime lives.
GameObject* Instantiate(const TemplateRef& templ, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Builds an instance of the template at the template's own pose, as a root.
GameObject* Instantiate(const TemplateRef& templ);
/// Copies a live object and its children through their registered fields (unregistered
/// components are left out). References into the copied hierarchy point to the copy's
/// counterparts; references elsewhere are kept. Name, tag, layer and active flags are kept.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
