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

Loaded<TemplateSlot> ResourceCache::LoadTemplate(std::string_view path) {
    Loaded<TemplateSlot> out;
    DataFile located = DataFile::Locate(path);
    if (!located.Ok()) {
        out.error = located.error;
        out.pathProblem = true;
        return out;
    }
    LoadScope scope;
    if (auto it = scope.cache.templates.find(Key(located)); it != scope.cache.templates.end()) {
        out.slot = it->second;
        return out;
    }
    DataFile file = DataFile::Read(path);
    if (!file.Ok()) {
        out.error = file.error;
        out.pathProblem = file.pathProblem;
        return out;
    }
    auto slot = std::make_shared<TemplateSlot>();
    slot->path = file.path;
    scope.cache.templates.emplace(Key(file), slot);
    scope.cache.added.emplace_back(true, Key(file));
    if (Status s = SceneLoader::ReadTemplate(file, slot->root); !s) {
        scope.Fail();
        out.error = s.ErrorText();
        return out;
    }
    slot->ready = true;
    out.slot = slot;
    return out;
}

Loaded<AssetSlot> ResourceCache::LoadAsset(std::string_view path, const TypeInfo* type) {
    Loaded<AssetSlot> out;
    DataFile located = DataFile::Locate(path);
    if (!located.Ok()) {
        out.error = located.error;
        out.pathProblem = true;
        return out;
    }
    LoadScope scope;
    if (auto it = scope.cache.assets.find(Key(located)); it != scope.cache.assets.end()) {
        if (type && it->second->type && it->second->type != type) {
            out.error = "\"" + std::string(path) + "\" holds a " + it->second->type->Name() + ", not a " +
                        type->Name();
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
    auto slot = std::make_shared<AssetSlot>();
    slot->path = file.path;
    scope.cache.assets.emplace(Key(file), slot);
    scope.cache.added.emplace_back(false, Key(file));
    if (Status s = SceneLoader::ReadAsset(file, type, *slot); !s) {
        scope.Fail();
        out.error = s.ErrorText();
        return out;
    }
    slot->ready = true;
    out.slot = slot;
    return out;
}

void ResourceCache::Clear() {
    Cache& cache = TheCache();
    cache.templates.clear();
    cache.assets.clear();
    cache.added.clear();
}

}  // namespace engine
