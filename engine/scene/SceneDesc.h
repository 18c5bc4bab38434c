#pragma once
// SceneDesc: a scene file checked and ready to build.

#include <string>
#include <vector>

#include "engine/scene/ObjectDesc.h"

namespace engine {

struct SceneDesc {
    /// Asset-relative path of the scene file.
    std::string path;
    std::vector<ObjectDesc> roots;
};

}  // namespace engine
