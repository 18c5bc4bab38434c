#pragma once
// ResourceCache: templates and data assets loaded so far, keyed by file. Files can
// name each other in a circle through fields (a gun asset names its drop template,
// whose gun names the asset), so a file is cached before it is checked and a name met
// again while loading gets the unfinished slot. If a load fails, it and every file
// cached after it started are dropped, since they may hold the unfinished slot.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AssetSlot;
struct TemplateSlot;
class TypeInfo;

/// The result of loading a cached file. For a path problem `error` is only the reason, to be
/// reported where the path was written; otherwise it is a complete message.
template <class T>
struct Loaded {
    std::shared_ptr<const T> slot;
    std::string error;
    bool pathProblem = false;
    bool Ok() const { return error.empty(); }
};

class ResourceCache {
public:
    static Loaded<TemplateSlot> LoadTemplate(std::string_view path);
    /// `type` is the registered struct expected, or null for any.
    static Loaded<AssetSlot> LoadAsset(std::string_view path, const TypeInfo* type);
    static void Clear();
};

}  // namespace engine
