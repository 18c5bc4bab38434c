#pragma once
// TemplateRef: a handle to a loaded object template. Cheap to copy; every copy shares
// the one cached template. In data: the template's asset-relative path string
// ("templates/zombie.json"), or null for none.

#include <memory>
#include <string>

#include "engine/reflect/Codec.h"

namespace engine {

struct TemplateSlot;

class TemplateRef {
public:
    TemplateRef() = default;
    /// Used by the loader.
    explicit TemplateRef(std::shared_ptr<const TemplateSlot> slot) : data(std::move(slot)) {}

    /// True when it names a template that finished loading.
    explicit operator bool() const;
    /// The asset-relative path; empty for none.
    const std::string& path() const;
    bool operator==(const TemplateRef& other) const { return data == other.data; }

    /// The loaded template, for the instance builder.
    const TemplateSlot* Slot() const { return data.get(); }

private:
    std::shared_ptr<const TemplateSlot> data;
};

/// A template path: checking it loads the template (and reports that file's errors).
template <>
struct Codec<TemplateRef> {
    static bool Check(const Json& value, CheckContext& context);
    static void Decode(const Json& value, TemplateRef& out, BuildContext& context);
    static void Copy(const TemplateRef& from, TemplateRef& to, CloneContext&) { to = from; }
};

}  // namespace engine
