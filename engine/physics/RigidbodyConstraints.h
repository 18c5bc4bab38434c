#pragma once
// Bit flags of Rigidbody::constraints: axes the simulation may not move or turn the body on.

namespace engine {

/// Freeze flags, combined with |. A frozen axis keeps its velocity at zero.
struct RigidbodyConstraints {
    static constexpr int NONE = 0;
    static constexpr int FREEZE_POSITION_X = 1 << 1;
    static constexpr int FREEZE_POSITION_Y = 1 << 2;
    static constexpr int FREEZE_POSITION_Z = 1 << 3;
    static constexpr int FREEZE_ROTATION_X = 1 << 4;
    static constexpr int FREEZE_ROTATION_Y = 1 << 5;
    static constexpr int FREEZE_ROTATION_Z = 1 << 6;
    static constexpr int FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z;
    static constexpr int FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z;
    static constexpr int FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION;
};

}  // namespace engine
