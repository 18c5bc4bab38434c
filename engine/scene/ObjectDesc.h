#pragma once
// ObjectDesc: one checked object of a data file (scene object, template root or child).
// Entries left out keep what the template (or a new object) has.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/ComponentDesc.h"
#include "engine/scene/OverrideDesc.h"

namespace engine {

struct TemplateSlot;

struct ObjectDesc {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    /// The template this object is an instance of, or null.
    std::shared_ptr<const TemplateSlot> base;
    std::vector<OverrideDesc> overrides;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

}  // namespace engine
