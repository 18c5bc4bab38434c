/*
 * Switches the menu through its object's active flag; no separate open state is kept, so IsOpen
 * also reflects activation changes made elsewhere.
 */
#include "game/ui/menus/MenuObject.h"

#include "engine/reflect/Reflect.h"

void MenuObject::OpenMenu() {
    gameObject().SetActive(true);
}

void MenuObject::CloseMenu() {
    gameObject().SetActive(false);
}

bool MenuObject::IsOpen() const {
    return gameObject().activeSelf();
}

HORDA_REFLECT_COMPONENT(MenuObject, "MenuObject", engine::Component) {
    type.Field("id", &MenuObject::id);
    type.Method("OpenMenu", &MenuObject::OpenMenu);
    type.Method("CloseMenu", &MenuObject::CloseMenu);
}
