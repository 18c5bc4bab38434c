#pragma once
// Templates: the cache of loaded object templates.

#include <string_view>

#include "engine/core/Result.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

class Templates {
public:
    /// Loads, checks and caches the template file at an asset-relative path; later calls with
    /// the same file return the cached template. A file with any error is refused whole.
    static Result<TemplateRef> Load(std::string_view path);
    /// Forgets every cached template and data asset (tests that change the asset root).
    static void ClearCache();
};

}  // namespace engine
