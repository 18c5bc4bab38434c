#include "engine/scene/ResourceCache.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/AssetSlot.h"
#include "engine/scene/DataFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateSlot.h"

namespace engine {

namespace {

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<TemplateSlot>> templates;
    std::unordered_map<std::string, std::shared_ptr<AssetSlot>> assets;
    /// Files cached since the outermost load in progress began, in order.
    std::vector<std::pair<bool, std::string>> added;  // (is a template, key)
    int depth = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

/// Tracks one load so a failure drops everything cached since it began.
class LoadScope {
public:
    LoadScope() : cache(TheCache()), mark(cache.added.size()) { ++cache.depth; }
    ~LoadScope() {
        if (failed) {
            for (std::size_t i = mark; i < cache.added.size(); ++i) {
                const auto& [isTemplate, key] = cache.added[i];
                if (isTemplate)
                    cache.templates.erase(key);
                else
                    cache.assets.erase(key);
            }
            cache.added.resize(mark);
        }
        if (--cache.depth == 0) cache.added.clear();
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    void Fail() { failed = true; }

    Cache& cache;

private:
    std::size_t mark;
    bool failed = false;
};

/// The cache key: the file on disk, so two spellings of one file share it.
std::string Key(const DataFile& located) {
    return located.location.string();
}

}  // namespace

namespace {

/// One cached load: the file found, then the cache, then a read into a new slot that is
/// visible to nested loads (a template naming itself) and dropped again if the read fails.
/// `cachedProblem` may refuse a cached slot; `read` fills a new one.
template <class Slot, class CachedProblem, class Read>
Loaded<Slot> LoadSlot(std::string_view path, bool isTemplate,
                      std::unordered_map<std::string, std::shared_ptr<Slot>> Cache::*slots,
                      CachedProblem cachedProblem, Read read) {
    Loaded<Slot> out;
    DataFile located = DataFile::Locate(path);
    if (!located.Ok()) {
        out.error = located.error;
        out.pathProblem = true;
        return out;
    }
    LoadScope scope;
    auto& cached = scope.cache.*slots;
    if (auto it = cached.find(Key(located)); it != cached.end()) {
        if (std::string problem = cachedProblem(*it->second); !problem.empty()) {
            out.error = std::move(problem);
            out.pathProblem = true;
            return out;
        }
        out.slot = it->second;
        return out;
    }
    DataFile file = DataFile::Read(path);
    if (!file.Ok()) {
        out.error = file.error;
        out.pathProblem = file.pathProblem;
        return out;
    }
    auto slot = std::make_shared<Slot>();
    slot->path = file.path;
    cached.emplace(Key(file), slot);
    scope.cache.added.emplace_back(isTemplate, Key(file));
    if (Status s = read(file, *slot); !s) {
        scope.Fail();
        out.error = s.ErrorText();
        return out;
    }
    slot->ready = true;
    out.slot = slot;
    return out;
}

}  // namespace

Loaded<TemplateSlot> ResourceCache::LoadTemplate(std::string_view path) {
    return LoadSlot<TemplateSlot>(
        path, true, &Cache::templates, [](const TemplateSlot&) { return std::string(); },
        [](const DataFile& file, TemplateSlot& slot) { return SceneLoader::ReadTemplate(file, slot.root); });
}

Loaded<AssetSlot> ResourceCache::LoadAsset(std::string_view path, const TypeInfo* type) {
    return LoadSlot<AssetSlot>(
        path, false, &Cache::assets,
        [&](const AssetSlot& slot) {
            if (type && slot.type && slot.type != type)
                return "\"" + std::string(path) + "\" holds a " + slot.type->Name() + ", not a " +
                       type->Name();
            return std::string();
        },
        [&](const DataFile& file, AssetSlot& slot) { return SceneLoader::ReadAsset(file, type, slot); });
}

void ResourceCache::Clear() {
    Cache& cache = TheCache();
    cache.templates.clear();
    cache.assets.clear();
    cache.added.clear();
}

}  // namespace engine
