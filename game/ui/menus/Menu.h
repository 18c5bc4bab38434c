#pragma once
// The scene's registry of menus: opens and closes them by id or by reference, either
// exclusively (every other registered menu closes) or additively. Ids compare exactly.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/menus/MenuObject.h"

class Menu : public engine::Component {
public:
    /// Cached instance for Singleton.
    static inline engine::Ref<Menu> Instance;
    /// The cached instance, or the first active Menu of the scene (then cached); null when none.
    static Menu* Singleton();

    /// The registered menus, in order.
    std::vector<engine::Ref<MenuObject>> menus;

    const std::vector<engine::Ref<MenuObject>>& GetMenus() const { return menus; }

    /// Opens every menu whose id is name and closes every other one (all close with no match).
    void OpenMenu(const std::string& name);
    /// Closes every registered menu, then opens menu if given (registered or not).
    void OpenMenu(MenuObject* menu);
    /// Opens the first menu whose id is name; the others are untouched.
    void OpenMenuNoClose(const std::string& name);
    /// Opens menu if given.
    void OpenMenuNoClose(MenuObject* menu);
    /// Closes the first menu whose id is name; later ones with that id stay as they are.
    void CloseMenu(const std::string& name);
    /// Closes menu if given.
    void CloseMenu(MenuObject* menu);
    /// The first menu whose id is name, or null.
    MenuObject* GetMenu(const std::string& name) const;
    /// The registered entry that is menu itself, or null.
    MenuObject* GetMenu(const MenuObject* menu) const;
};
