#pragma once
// The player's action map wrapper: the "Controls" input action asset, kept here as
// its JSON text, and typed access to its "Player" map.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "game/player/PlayerActions.h"

class IPlayerActions;

class Controls {
public:
    /// The action asset: the map "Player" with its 20 actions and their bindings.
    static const std::string_view assetJson;
    /// Number of actions of the "Player" map.
    static constexpr std::size_t PLAYER_ACTION_COUNT = 20;

    /// Parses the asset and looks up the map and each action by name; a missing one is a
    /// programming error (logged and asserted).
    Controls();
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    engine::InputActionAsset& asset() const { return *assetPtr; }
    /// Destroys the asset; the wrapper must not be used afterwards.
    void Dispose();

    const std::optional<engine::InputBinding>& bindingMask() const { return assetPtr->bindingMask(); }
    void SetBindingMask(std::optional<engine::InputBinding> value) {
        assetPtr->SetBindingMask(std::move(value));
    }
    const std::optional<std::vector<int>>& devices() const { return assetPtr->devices(); }
    void SetDevices(std::optional<std::vector<int>> value) { assetPtr->SetDevices(std::move(value)); }
    const std::vector<std::string>& controlSchemes() const { return assetPtr->controlSchemes(); }

    bool Contains(const engine::InputAction* action) const { return assetPtr->Contains(action); }
    /// The asset's actions, in order.
    std::vector<engine::InputAction*> GetEnumerator() const { return assetPtr->Actions(); }
    void Enable() { assetPtr->Enable(); }
    void Disable() { assetPtr->Disable(); }
    std::vector<engine::InputBinding> bindings() const { return assetPtr->Bindings(); }
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return assetPtr->FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const {
        return assetPtr->FindBinding(bindingMask, action);
    }

    /// A view of the "Player" map bound to this wrapper.
    PlayerActions Player() { return PlayerActions(*this); }

private:
    friend struct PlayerActions;

    std::unique_ptr<engine::InputActionAsset> assetPtr;
    engine::InputActionMap* playerMap = nullptr;
    std::array<engine::InputAction*, PLAYER_ACTION_COUNT> playerActions{};
    std::vector<IPlayerActions*> playerReceivers;
};
