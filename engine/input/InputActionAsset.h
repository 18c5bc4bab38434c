#pragma once
// An input action asset: action maps read from the JSON text of an ".inputactions"
// style document ({"name", "maps": [{"name", "actions", "bindings"}], "controlSchemes"}).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputActionMap.h"
#include "engine/reflect/Json.h"

namespace engine {

class JsonReader;

/// A whole asset. Owned by whoever loaded it; its maps and actions live as long as it.
class InputActionAsset {
public:
    /// Parses and checks the text; the error reads "input actions: <JSON path>: <reason>".
    static Result<std::unique_ptr<InputActionAsset>> FromJson(std::string_view json);

    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& name() const { return assetName; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps; }
    /// Names of the control schemes.
    const std::vector<std::string>& controlSchemes() const { return schemes; }

    /// The map with this name (without regard to case) or id. When missing: null, and with
    /// `failIfMissing` an error is logged.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool failIfMissing = false) const;
    /// "Map/Action", an action name (first map holding it) or an action id; as FindActionMap.
    InputAction* FindAction(std::string_view nameOrId, bool failIfMissing = false) const;
    /// Whether `action` belongs to this asset.
    bool Contains(const InputAction* action) const;
    /// Every action of every map, in asset order.
    std::vector<InputAction*> Actions() const;
    /// Every binding of every map, in asset order.
    std::vector<InputBinding> Bindings() const;
    /// Index (in Bindings() order) of the first binding matching `mask`, or -1; `action` is
    /// set to its action (null when none).
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    /// True when every map is enabled.
    bool enabled() const;

    /// Only bindings matching the mask take part (no mask: all).
    const std::optional<InputBinding>& bindingMask() const { return mask; }
    void SetBindingMask(std::optional<InputBinding> value);
    /// Only these devices (InputDevice::id) take part (none given: all).
    const std::optional<std::vector<int>>& devices() const { return deviceFilter; }
    void SetDevices(std::optional<std::vector<int>> value);

    /// Bumped whenever the mask or the device restriction changes.
    unsigned long long ConfigGeneration() const { return configGeneration; }

private:
    InputActionAsset() = default;
    bool Read(JsonReader& reader, std::string_view text);
    bool ReadMap(JsonReader& reader, const Json& map);
    static bool ReadActions(JsonReader& reader, const Json& list, InputActionMap& map);

    std::string assetName;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<std::string> schemes;
    std::optional<InputBinding> mask;
    std::optional<std::vector<int>> deviceFilter;
    unsigned long long configGeneration = 1;
};

}  // namespace engine
