#pragma once
// Marks an object as something that can be dropped; it has no behaviour.

#include "engine/core/Component.h"

class IDropable : public engine::Component {};
