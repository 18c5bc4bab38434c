#pragma once
// One action of an action map: its configuration from the asset, its current value
// and phase, and the started / performed / canceled notifications.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/ControlLayout.h"
#include "engine/input/InputInteraction.h"
#include "engine/input/InputProcessor.h"

namespace engine {

class InputActionMap;

/// "Button" actions have press points; "Value" actions report every change.
enum class InputActionType { BUTTON, VALUE };

enum class InputActionPhase {
    DISABLED,   ///< The map is disabled.
    WAITING,    ///< Enabled, nothing going on.
    STARTED,    ///< A control started actuating the action.
    PERFORMED,  ///< The action happened (and may go on happening).
    CANCELED,   ///< Only during a canceled notification; WAITING right after.
};

/// An action. Owned by its map; lives as long as the asset.
class InputAction {
public:
    /// What a phase notification carries; valid during the call only.
    struct CallbackContext {
        InputAction* action = nullptr;
        InputActionPhase phase = InputActionPhase::WAITING;
        /// Real time of the change, in seconds since start.
        double time = 0.0;
        /// When the action last started.
        double startTime = 0.0;
        ControlValue value;

        bool started() const { return phase == InputActionPhase::STARTED; }
        bool performed() const { return phase == InputActionPhase::PERFORMED; }
        bool canceled() const { return phase == InputActionPhase::CANCELED; }
        /// The action's processed value at the change (float or Vector2).
        template <class T>
        T ReadValue() const {
            return InputAction::Convert<T>(value);
        }
    };

    const std::string& name() const { return actionName; }
    const std::string& id() const { return actionId; }
    InputActionType type() const { return actionType; }
    /// "Button", "Axis", "Vector2" or empty.
    const std::string& expectedControlType() const { return controlType; }
    const std::string& processors() const { return processorText; }
    const std::string& interactions() const { return interactionText; }
    bool initialStateCheck() const { return initialCheck; }
    InputActionMap& actionMap() const { return *map; }

    InputActionPhase phase() const { return currentPhase; }
    bool enabled() const { return currentPhase != InputActionPhase::DISABLED; }
    /// The processed value as of the last input update: float (a vector reads its length)
    /// or Vector2 (a float reads as (x, 0)). 0 while disabled.
    template <class T>
    T ReadValue() const {
        return Convert<T>(value);
    }
    /// Whether the driving control is past the press point.
    bool IsPressed() const;

    /// Raised when the phase becomes STARTED, PERFORMED or CANCELED.
    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;

private:
    friend class InputActionMap;
    friend class InputActionAsset;

    template <class T>
    static T Convert(const ControlValue& v) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>,
                      "actions read float or Vector2");
        if constexpr (std::is_same_v<T, float>)
            return v.isVector ? glm::length(v.value) : v.value.x;
        else
            return v.isVector ? v.value : Vector2{v.value.x, 0.0f};
    }

    std::string actionName;
    std::string actionId;
    InputActionType actionType = InputActionType::BUTTON;
    std::string controlType;
    std::string processorText;
    std::string interactionText;
    bool initialCheck = false;
    bool vectorValue = false;  // expected control type "Vector2"
    std::vector<InputProcessor> processorList;
    InputInteraction interaction;
    InputActionMap* map = nullptr;

    InputActionPhase currentPhase = InputActionPhase::DISABLED;
    ControlValue value;      // processed value exposed to readers
    float magnitude = 0.0f;  // raw actuation of the driving control
    ControlValue lastSeen;   // last evaluated processed value, for change detection
    float lastMagnitude = 0.0f;
    float pressPoint = 0.5f;  // resolved from settings when enabled
    double startTime = 0.0;
};

}  // namespace engine
