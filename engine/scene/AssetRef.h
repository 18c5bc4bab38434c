#pragma once
// AssetRef<T>: a handle to a read-only data asset, a registered struct loaded once and
// shared. In data: the asset's path string ("data/guns/pistol.json"), or null for none.

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/reflect/Codec.h"
#include "engine/scene/AssetSlot.h"

namespace engine {

namespace detail {
bool CheckAssetPath(const Json& value, const TypeInfo* type, const char* cppName, CheckContext& context);
std::shared_ptr<const AssetSlot> DecodeAssetPath(const Json& value, const TypeInfo* type);
const std::string& EmptyPath();
}  // namespace detail

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    /// Used by the loader; the slot must hold a T.
    explicit AssetRef(std::shared_ptr<const AssetSlot> slot) : data(std::move(slot)) {}

    /// The asset, or null for none. Valid as long as any AssetRef to it lives.
    const T* Get() const { return data && data->ready ? static_cast<const T*>(data->data.get()) : nullptr; }
    const T* operator->() const { return Get(); }
    const T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const AssetRef& other) const { return data == other.data; }
    /// The asset-relative path; empty for none.
    const std::string& path() const { return data ? data->path : detail::EmptyPath(); }

private:
    std::shared_ptr<const AssetSlot> data;
};

/// An asset path: checking it loads the asset (and reports that file's errors).
template <class T>
struct Codec<AssetRef<T>> {
    static bool Check(const Json& value, CheckContext& context) {
        return detail::CheckAssetPath(value, TypeOf<T>(), typeid(T).name(), context);
    }
    static void Decode(const Json& value, AssetRef<T>& out, BuildContext&) {
        out = AssetRef<T>(detail::DecodeAssetPath(value, TypeOf<T>()));
    }
    static void Copy(const AssetRef<T>& from, AssetRef<T>& to, CloneContext&) { to = from; }
};

}  // namespace engine
