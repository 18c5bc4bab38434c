/*
 * Gives the generators repeatable layer seeds and their silent starting buffer.
 */
#include "tools/soundgen/Kinds.h"

#include "tools/soundgen/Finish.h"
#include "tools/soundgen/Rng.h"

namespace soundgen::kinds {

// A fresh Rng per call makes the result independent of call order.
std::uint64_t Input::SeedFor(std::uint64_t salt) const {
    return Rng(seed).Fork(salt).Next();
}

Signal Input::Buffer(double fallbackSeconds) const {
    return Signal(SamplesFor(params.Number("duration", fallbackSeconds, 0.01, Finish::MAX_DURATION)), 0.0f);
}

}  // namespace soundgen::kinds
