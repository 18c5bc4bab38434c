#pragma once
// BuildContext: the pass that writes checked values into a new instance. It only
// resolves references; values were checked before, so nothing here can fail.

#include "engine/reflect/RefQuery.h"

namespace engine {

class Object;

class BuildContext {
public:
    virtual ~BuildContext() = default;
    /// The object or component a checked reference names in the instance being built, or null.
    virtual Object* ResolveReference(const RefQuery& query) const {
        (void)query;
        return nullptr;
    }
};

}  // namespace engine
