#pragma once
// An ammunition pickup whose amount is drawn when it is collected.

#include <cstdint>

#include "game/weapons/AmmoDrop.h"

class AmmoDropRandom : public AmmoDrop {
public:
    /// Smallest amount drawn.
    std::int32_t minAmount = 0;
    /// One more than the largest amount drawn.
    std::int32_t maxAmount = 0;

    /// Reseeds the shared generator from the clock's millisecond, then draws amount in [minAmount,
    /// maxAmount).
    void PrePickUp() override;
};
