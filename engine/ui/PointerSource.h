#pragma once
// Where the event system reads its pointers from each frame: the input layer implements
// this over its mouse and touchscreen devices.

#include <vector>

#include "engine/ui/PointerSample.h"

namespace engine {

/// Supplier of this frame's pointers.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    /// Appends every pointer that exists this frame to `out`, fingers in touch order.
    /// A pointer that was down and is no longer listed counts as lifted where it last was.
    virtual void ReadPointers(std::vector<PointerSample>& out) = 0;
};

}  // namespace engine
