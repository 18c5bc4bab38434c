#pragma once
// A phone-only menu screen: on a desktop it is removed and taken out of the menu registry,
// so opening menus by id can never bring it back or trip over it.

#include "engine/core/GameObject.h"
#include "game/ui/touch/DestroyOnPC.h"

class DestroyMenuOnPC : public DestroyOnPC {
public:
    void Awake() override;

    /// Takes every menu registered from `menuRoot` out of every menu registry of the scene.
    static void Unregister(const engine::GameObject& menuRoot);
};
