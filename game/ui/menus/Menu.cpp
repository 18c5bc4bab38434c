/*
 * Finds menus in the registered list and switches them through their own open and close methods.
 * Loops skip entries whose reference is empty, and lookups by name stop at the first match, while
 * the exclusive open by name visits the whole list. A call with null or an unknown name changes
 * nothing, except in the exclusive opens, which still close the registered menus.
 */
#include "game/ui/menus/Menu.h"

#include "engine/core/Find.h"
#include "engine/reflect/Reflect.h"

Menu* Menu::Singleton() {
    if (!Instance) Instance = engine::FindObjectOfType<Menu>();
    return Instance.Get();
}

void Menu::OpenMenu(const std::string& name) {
    // No early exit: with ids a, b, a, opening a opens the first and third entries and closes the
    // second.
    for (const auto& ref : menus) {
        MenuObject* menu = ref.Get();
        if (!menu) continue;
        if (menu->GetId() == name)
            menu->OpenMenu();
        else
            menu->CloseMenu();
    }
}

void Menu::OpenMenu(MenuObject* menu) {
    for (const auto& ref : menus)
        if (MenuObject* other = ref.Get()) other->CloseMenu();
    // Opening comes last because the loop also closes this menu when it is registered; before the
    // loop, it would end up closed.
    if (menu) menu->OpenMenu();
}

void Menu::OpenMenuNoClose(const std::string& name) {
    if (MenuObject* menu = GetMenu(name)) menu->OpenMenu();
}

void Menu::OpenMenuNoClose(MenuObject* menu) {
    if (menu) menu->OpenMenu();
}

void Menu::CloseMenu(const std::string& name) {
    if (MenuObject* menu = GetMenu(name)) menu->CloseMenu();
}

void Menu::CloseMenu(MenuObject* menu) {
    if (menu) menu->CloseMenu();
}

MenuObject* Menu::GetMenu(const std::string& name) const {
    for (const auto& ref : menus) {
        MenuObject* menu = ref.Get();
        if (menu && menu->GetId() == name) return menu;
    }
    return nullptr;
}

MenuObject* Menu::GetMenu(const MenuObject* menu) const {
    if (!menu) return nullptr;
    for (const auto& ref : menus)
        if (ref.Get() == menu) return ref.Get();
    return nullptr;
}

HORDA_REFLECT_COMPONENT(Menu, "Menu", engine::Component) {
    type.Field("menus", &Menu::menus);
    // Data names one method per name, so the by-reference forms get names of their own.
    type.Method("OpenMenu", static_cast<void (Menu::*)(const std::string&)>(&Menu::OpenMenu));
    type.Method("OpenMenuNoClose", static_cast<void (Menu::*)(const std::string&)>(&Menu::OpenMenuNoClose));
    type.Method("CloseMenu", static_cast<void (Menu::*)(const std::string&)>(&Menu::CloseMenu));
    type.Method("OpenMenuObject", static_cast<void (Menu::*)(MenuObject*)>(&Menu::OpenMenu));
    type.Method("OpenMenuObjectNoClose", static_cast<void (Menu::*)(MenuObject*)>(&Menu::OpenMenuNoClose));
    type.Method("CloseMenuObject", static_cast<void (Menu::*)(MenuObject*)>(&Menu::CloseMenu));
}
