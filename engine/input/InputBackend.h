#pragma once
// Where device events come from: SDL for real devices, a scripted source for tests
// and the bot player. The input system pumps it once per frame.

#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSettings.h"

namespace engine {

/// A source of device events. Owned by the input system.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Appends every event that happened since the last call, in order.
    virtual void Pump(std::vector<InputEvent>& out, const InputSettings& settings) = 0;
    /// Cursor lock and visibility changed (see Cursor); backends without a cursor ignore it.
    virtual void ApplyCursor(bool /*locked*/, bool /*visible*/) {}
};

}  // namespace engine
