/*
 * On a desktop, takes its object's menus out of the registries and then removes the object; on a
 * phone it does nothing.
 */
#include "game/ui/touch/DestroyMenuOnPC.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/reflect/Reflect.h"
#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuObject.h"
#include "game/ui/touch/Platform.h"

void DestroyMenuOnPC::Awake() {
    if (IsOnPhone()) return;
    // Unregistering comes first because it reads the MenuObject components from the object about
    // to be destroyed.
    Unregister(gameObject());
    RemoveObject();
}

void DestroyMenuOnPC::Unregister(const engine::GameObject& menuRoot) {
    const std::vector<MenuObject*> own = menuRoot.GetComponents<MenuObject>();
    if (own.empty()) return;
    // Every registry, closed ones included: a pause screen may hold one that is not open now.
    for (Menu* menu : engine::FindObjectsOfType<Menu>(true)) {
        // Matches by component identity, so another menu with the same id stays registered.
        std::erase_if(menu->menus, [&](const engine::Ref<MenuObject>& entry) {
            return std::find(own.begin(), own.end(), entry.Get()) != own.end();
        });
    }
}

HORDA_REFLECT_COMPONENT(DestroyMenuOnPC, "DestroyMenuOnPC", DestroyOnPC) {}
