/*
 * Connects template handles to the resource cache, both for paths in data and for direct loads by
 * code. Check loads the template and reports its errors; Decode runs later and fetches the slot
 * again by the same path.
 */
#include "engine/scene/TemplateRef.h"

#include "engine/scene/ResourceCache.h"
#include "engine/scene/TemplateSlot.h"
#include "engine/scene/Templates.h"

namespace engine {

TemplateRef::operator bool() const {
    return data && data->ready;
}

const std::string& TemplateRef::path() const {
    static const std::string none;
    // The shared empty string lets an empty handle return a reference that stays valid.
    return data ? data->path : none;
}

bool Codec<TemplateRef>::Check(const Json& value, CheckContext& context) {
    if (json::IsNull(value)) return true;
    if (!json::IsString(value))
        return context.Fail(std::string("expected a template path, got ") + json::KindName(value));
    Loaded<TemplateSlot> loaded = ResourceCache::LoadTemplate(json::GetStringView(value));
    // A path problem belongs to the field holding the path, while other errors are passed on
    // through FailWith.
    if (!loaded.Ok()) return loaded.pathProblem ? context.Fail(loaded.error) : context.FailWith(loaded.error);
    return true;
}

void Codec<TemplateRef>::Decode(const Json& value, TemplateRef& out, BuildContext&) {
    // Reset first, so a null value clears whatever handle `out` held.
    out = TemplateRef();
    if (!json::IsString(value)) return;
    // Checked before, so this is a cache hit (or the slot of a file still loading).
    out = TemplateRef(ResourceCache::LoadTemplate(json::GetStringView(value)).slot);
}

Result<TemplateRef> Templates::Load(std::string_view path) {
    Loaded<TemplateSlot> loaded = ResourceCache::LoadTemplate(path);
    if (!loaded.Ok())
        return Error{loaded.pathProblem ? std::string(path) + ": /: " + loaded.error : loaded.error};
    return TemplateRef(loaded.slot);
}

void Templates::ClearCache() {
    ResourceCache::Clear();
}

}  // namespace engine
