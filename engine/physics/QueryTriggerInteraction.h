#pragma once
// Whether a physics query sees trigger colliders.

namespace engine {

/// Per-query override of Physics::queriesHitTriggers.
enum class QueryTriggerInteraction {
    /// Follow Physics::queriesHitTriggers.
    USE_GLOBAL,
    /// Never report triggers.
    IGNORE,
    /// Always report triggers.
    COLLIDE,
};

}  // namespace engine
