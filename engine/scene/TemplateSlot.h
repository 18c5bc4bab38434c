#pragma once
// TemplateSlot: a template file as loaded and cached; TemplateRef shares it.

#include <string>

#include "engine/scene/ObjectDesc.h"

namespace engine {

struct TemplateSlot {
    /// Asset-relative path, as data names it.
    std::string path;
    ObjectDesc root;
    /// False while the file is still being checked (a template may name itself through a field).
    bool ready = false;
};

}  // namespace engine
