#pragma once
// Ammo: a plain record of a bullet kind and a number of rounds, set per instance.

#include <cstdint>

#include "engine/core/Component.h"
#include "game/weapons/BULLETTYPE.h"

class Ammo : public engine::Component {
public:
    BULLETTYPE type = BULLETTYPE::assault;
    std::int32_t amount = 0;

    BULLETTYPE GetType() const { return type; }
    std::int32_t GetAmount() const { return amount; }
};
