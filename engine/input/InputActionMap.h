#pragma once
// A named set of actions and their bindings. Enabling it makes the input system
// evaluate it at every device change; disabling cancels whatever was in progress.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ControlPath.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputActionAsset;
class InputDevice;
class InputSystem;

/// An action map. Owned by its asset.
class InputActionMap {
public:
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return mapName; }
    const std::string& id() const { return mapId; }
    InputActionAsset& asset() const { return *owner; }
    /// Actions in asset order.
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actionList; }
    /// Bindings in asset order.
    const std::vector<InputBinding>& bindings() const { return bindingList; }
    /// The action with this name (without regard to case) or id, or null.
    InputAction* FindAction(std::string_view nameOrId) const;

    /// Starts evaluating the actions in the current runtime's input system. Actions with the
    /// initial-state check pick up controls already actuated at the next input update; others
    /// wait for the next change of their controls.
    void Enable();
    /// Cancels actions in progress (raising canceled), then stops evaluating.
    void Disable();
    bool enabled() const { return isEnabled; }

private:
    friend class InputActionAsset;
    friend class InputSystem;

    /// One control path of a binding, with the devices it currently resolves to.
    struct Part {
        int binding = 0;
        ControlPath path;
        int side = 0;  // -1 negative part, +1 positive part, 0 not a composite part
        std::vector<const InputDevice*> devices;
    };
    /// A plain binding, or a composite with its parts.
    struct Group {
        int action = 0;
        int binding = 0;
        bool composite = false;
        std::vector<Part> parts;
        std::vector<InputProcessor> processors;
        bool masked = false;  // excluded by the asset's binding mask
    };

    InputActionMap() = default;
    void Attach(InputSystem* system) { input = system; }
    /// Re-reads device lists and the asset's mask and device restriction when they changed.
    void Resolve();
    /// Reads every action's controls and advances phases; raises notifications.
    void Evaluate(double now);
    /// Performs holds whose time has come.
    void CheckTimeouts(double now);
    /// Current value and raw actuation of action `index`.
    ControlValue Compute(std::size_t index, float& magnitude) const;
    ControlValue ReadGroup(const Group& group, float& magnitude) const;
    void Drive(InputAction& action, double now);
    void Raise(InputAction& action, InputActionPhase phase, double now);

    std::string mapName;
    std::string mapId;
    InputActionAsset* owner = nullptr;
    std::vector<std::unique_ptr<InputAction>> actionList;
    std::vector<InputBinding> bindingList;
    std::vector<Group> groups;
    std::vector<std::vector<int>> groupsOfAction;
    InputSystem* input = nullptr;
    bool isEnabled = false;
    unsigned long long resolvedDevices = 0;  // the input system's device generation when resolved
    unsigned long long resolvedConfig = 0;   // the asset's mask generation when resolved
};

}  // namespace engine
