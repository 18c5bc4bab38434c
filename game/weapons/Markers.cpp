// Registration of the weapon components that carry no behaviour of their own.

#include "engine/reflect/Reflect.h"
#include "game/weapons/GunSFX.h"
#include "game/weapons/IDropable.h"

HORDA_REFLECT_COMPONENT(IDropable, "IDropable", engine::Component) {}
HORDA_REFLECT_COMPONENT(GunSFX, "GunSFX", engine::Component) {}
