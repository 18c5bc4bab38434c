/*
 * Registers the component by name, with no fields or methods exposed.
 */
#include "game/core/PlayerEventHandler.h"

#include "engine/reflect/Reflect.h"

HORDA_REFLECT_COMPONENT(PlayerEventHandler, "PlayerEventHandler", engine::Component) {}
