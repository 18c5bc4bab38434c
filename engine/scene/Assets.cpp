/*
 * Turns asset paths, written in data or passed in by code, into cached AssetSlots through
 * ResourceCache::LoadAsset, which does the reading. The check step loads the asset and reports
 * failures; the decode step asks again and keeps only the slot, so errors must have been caught
 * before it.
 */
#include "engine/scene/Assets.h"

#include "engine/reflect/JsonReader.h"
#include "engine/scene/ResourceCache.h"

namespace engine {

namespace detail {

bool CheckAssetPath(const Json& value, const TypeInfo* type, const char* cppName, CheckContext& context) {
    if (json::IsNull(value)) return true;
    if (!json::IsString(value))
        return context.Fail(std::string("expected an asset path, got ") + json::KindName(value));
    if (!type || type->Kind() != TypeKind::STRUCT)
        return context.Fail(std::string("struct ") + cppName + " is not registered");
    Loaded<AssetSlot> loaded = ResourceCache::LoadAsset(json::GetStringView(value), type);
    // A path problem is blamed on the entry that wrote the path; other errors already name the
    // asset's own file and go to FailWith as they are.
    if (!loaded.Ok()) return loaded.pathProblem ? context.Fail(loaded.error) : context.FailWith(loaded.error);
    return true;
}

std::shared_ptr<const AssetSlot> DecodeAssetPath(const Json& value, const TypeInfo* type) {
    if (!json::IsString(value)) return nullptr;
    return ResourceCache::LoadAsset(json::GetStringView(value), type).slot;
}

const std::string& EmptyPath() {
    static const std::string none;
    return none;
}

}  // namespace detail

Result<std::shared_ptr<const AssetSlot>> Assets::LoadSlot(std::string_view path, const TypeInfo* type) {
    Loaded<AssetSlot> loaded = ResourceCache::LoadAsset(path, type);
    if (!loaded.Ok()) {
        if (!loaded.pathProblem) return Error{loaded.error};
        // Asked for by code, not by a file: the asset itself is at fault.
        JsonReader reader{std::string(path)};
        reader.Fail(loaded.error);
        return reader.ToError();
    }
    return loaded.slot;
}

}  // namespace engine
