#pragma once
// Kept on gun objects as the anchor the scenes wire gun sounds to; no behaviour of its own.

#include "engine/core/Component.h"

class GunSFX : public engine::Component {};
