#pragma once
// Assets: the cache of loaded data assets. A data asset file is
//   {"type": "GunInfo", "fields": { ... }}
// for a registered struct; fields left out keep the struct's defaults.

#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/scene/AssetRef.h"

namespace engine {

class Assets {
public:
    /// Loads, checks and caches the asset at an asset-relative path; it must hold a T.
    template <class T>
    static Result<AssetRef<T>> Load(std::string_view path) {
        auto slot = LoadSlot(path, TypeOf<T>());
        if (!slot) return Error{slot.ErrorText()};
        return AssetRef<T>(std::move(slot).Value());
    }
    /// The untyped form: `type` is the registered struct expected (null accepts any).
    static Result<std::shared_ptr<const AssetSlot>> LoadSlot(std::string_view path, const TypeInfo* type);
};

}  // namespace engine
