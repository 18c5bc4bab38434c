#pragma once
// The ammunition kinds. A kind is the key of the player's reserves: every gun reloads
// only from the reserve of its own bullet's kind, whatever gun model it is.

#include <cstdint>

enum class BULLETTYPE : std::int32_t {
    assault = 0,
    special = 1,
    /// The laser beam gives one of these back each time the fire control is released.
    wonder = 2,
    /// Only pickups of this kind refill it: such a gun fires what it was picked up with.
    oncePerUse = 3,
    /// How many real kinds there are; never a bullet's kind.
    NumberOfTypes = 4,
};

/// The reserve index of a kind (its value, 0 to 3).
constexpr int BulletTypeIndex(BULLETTYPE type) {
    return static_cast<int>(type);
}
