#pragma once
// The user interface's pointers, read from the input system: the mouse and every finger.
// Hand it to the event system with EventSystem::SetPointerSource(&input.pointerSource()).

#include "engine/ui/PointerSource.h"

namespace engine {

class InputSystem;

/// Pointers of one input system. Owned by it; valid as long as it.
class InputPointerSource final : public PointerSource {
public:
    explicit InputPointerSource(const InputSystem& input) : input(input) {}

    /// The mouse (unless it stands in for a finger), then the fingers in touch order; a finger
    /// that lifted this frame is listed once more, released, where it lifted.
    void ReadPointers(std::vector<PointerSample>& out) override;

private:
    const InputSystem& input;
};

}  // namespace engine
