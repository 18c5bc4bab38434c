#pragma once
// CloneContext: copying registered fields from a live object to its clone. References
// to things inside the cloned hierarchy are remapped to the clone's counterparts.

namespace engine {

class Object;

class CloneContext {
public:
    virtual ~CloneContext() = default;
    /// The clone's counterpart of `original` (an object or a component), or `original` itself
    /// when it lies outside the cloned hierarchy.
    virtual Object* Remap(Object* original) const { return original; }
};

}  // namespace engine
