#pragma once
// The root of one menu screen, named by an id the registry looks it up by. A menu is
// open while its object is active.

#include <string>

#include "engine/core/Component.h"

class MenuObject : public engine::Component {
public:
    /// The menu's id; ids need not be unique.
    std::string id;

    const std::string& GetId() const { return id; }
    /// Activates the menu's object.
    void OpenMenu();
    /// Deactivates the menu's object.
    void CloseMenu();
    bool IsOpen() const;
};
