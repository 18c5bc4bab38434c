#pragma once
// AssetSlot: a data asset as loaded and cached; every AssetRef to it shares it.

#include <memory>
#include <string>

namespace engine {

class TypeInfo;

struct AssetSlot {
    /// Asset-relative path, as data names it.
    std::string path;
    /// The registered struct type the file holds.
    const TypeInfo* type = nullptr;
    /// The struct, read-only once loaded; null while the file is still being read.
    std::shared_ptr<void> data;
    bool ready = false;
};

}  // namespace engine
