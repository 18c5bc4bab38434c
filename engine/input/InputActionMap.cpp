/*
 * Turns control readings into action phases and notifications for one map. Enable connects the map
 * to the input system and takes a baseline of its controls. From then on Evaluate runs the path
 * for each action: Resolve refreshes the device lists, Compute picks the strongest binding, Drive
 * moves the phase and Raise tells the listeners. CheckTimeouts is the second entry, for holds that
 * ripen without any control changing. Listeners run in the middle of these loops and may disable
 * the map, so both loops test isEnabled again after notifying.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

ControlValue Zero(bool isVector) {
    return {{0.0f, 0.0f}, isVector};
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

}  // namespace

// Compares the raw actuation with the press point alone. With a press point of 0.5 and a release
// threshold of 0.75, a trigger eased back to 0.4 is no longer pressed here, while Drive keeps the
// action performed until it falls below 0.375.
bool InputAction::IsPressed() const {
    return enabled() && magnitude >= pressPoint;
}

InputActionMap::~InputActionMap() {
    // No notifications from a dying map: its listeners may already be gone.
    if (isEnabled && input) input->RemoveEnabledMap(this);
}

// Names ignore case but ids must match exactly. An action without an id is never matched by id, so
// an empty query cannot find it that way. The first match in asset order wins.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& a : actionList)
        if (EqualNoCase(a->name(), nameOrId) || (!a->id().empty() && a->id() == nameOrId)) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    if (isEnabled) return;
    isEnabled = true;
    input = InputSystem::Instance();
    const InputSettings settings = input ? input->settings() : InputSettings{};
    for (auto& a : actionList) {
        a->currentPhase = InputActionPhase::WAITING;
        a->value = Zero(a->vectorValue);
        a->magnitude = 0.0f;
        a->pressPoint =
            a->interaction.pressPoint >= 0.0f ? a->interaction.pressPoint : settings.defaultButtonPressPoint;
    }
    if (input) {
        input->AddEnabledMap(this);
        // Forgets the last generation, which may have been counted by another input system, so
        // that Resolve does not return early on a chance match.
        resolvedDevices = 0;
        Resolve();
    }
    // Runs after Resolve because Compute reads the device lists it fills. The index is needed
    // since groupsOfAction runs parallel to actionList.
    for (std::size_t i = 0; i < actionList.size(); ++i) {
        InputAction& a = *actionList[i];
        // Without the initial-state check a control that is already held is ignored until it
        // changes; with it, the next update sees the held control as a fresh actuation.
        if (a.initialCheck || !input) {
            a.lastSeen = Zero(a.vectorValue);
            a.lastMagnitude = 0.0f;
        } else {
            a.lastSeen = Compute(i, a.lastMagnitude);
        }
    }
}

// Works in two passes. The first notifies while the map still counts as enabled, with the value
// already zeroed so that listeners read a neutral one; the second marks every action disabled
// without notifying.
void InputActionMap::Disable() {
    if (!isEnabled) return;
    const double t = Time::realtimeAsDouble();
    for (auto& a : actionList) {
        if (a->currentPhase == InputActionPhase::STARTED || a->currentPhase == InputActionPhase::PERFORMED) {
            a->value = Zero(a->vectorValue);
            a->magnitude = 0.0f;
            Raise(*a, InputActionPhase::CANCELED, t);
        }
    }
    isEnabled = false;
    for (auto& a : actionList) {
        a->currentPhase = InputActionPhase::DISABLED;
        a->value = Zero(a->vectorValue);
        a->magnitude = 0.0f;
    }
    if (input) input->RemoveEnabledMap(this);
    input = nullptr;
}

void InputActionMap::Resolve() {
    if (!input) return;
    if (resolvedDevices == input->DeviceGeneration() && resolvedConfig == owner->ConfigGeneration()) return;
    resolvedDevices = input->DeviceGeneration();
    resolvedConfig = owner->ConfigGeneration();
    const auto& mask = owner->bindingMask();
    const auto& filter = owner->devices();
    for (Group& g : groups) {
        g.masked = false;
        // One match is enough to keep a group: a composite stays whole if it or a single part
        // matches the mask.
        if (mask) {
            bool any = bindingList[static_cast<std::size_t>(g.binding)].Matches(*mask);
            for (const Part& p : g.parts)
                any = any || bindingList[static_cast<std::size_t>(p.binding)].Matches(*mask);
            g.masked = !any;
        }
        for (Part& p : g.parts) {
            p.devices.clear();
            for (const auto& d : input->devices()) {
                if (!p.path.Matches(*d)) continue;
                if (filter && std::find(filter->begin(), filter->end(), d->id()) == filter->end()) continue;
                // These are raw pointers into the system's list. Removing a device advances its
                // generation, so Evaluate rebuilds the list before reading through them.
                p.devices.push_back(d.get());
            }
        }
    }
}

ControlValue InputActionMap::ReadGroup(const Group& group, float& magnitude) const {
    auto readPart = [&](const Part& part, float& partMagnitude) {
        ControlValue best{{0.0f, 0.0f}, part.path.control->IsVector()};
        partMagnitude = 0.0f;
        for (const InputDevice* d : part.devices) {
            const ControlValue v = part.path.control->Read(*d, *input);
            const float m = v.Magnitude();
            if (m > partMagnitude) {
                partMagnitude = m;
                best = v;
            }
        }
        return best;
    };
    if (!group.composite) {
        return group.parts.empty() ? ControlValue{} : readPart(group.parts.front(), magnitude);
    }
    // 1D axis: one side gives minus or plus its strength; both sides or neither give 0.
    float negative = 0.0f, positive = 0.0f;
    for (const Part& p : group.parts) {
        float m = 0.0f;
        readPart(p, m);
        if (p.side < 0) negative = std::max(negative, m);
        if (p.side > 0) positive = std::max(positive, m);
    }
    constexpr float epsilon = 1e-6f;
    const bool negativePressed = negative > epsilon;
    const bool positivePressed = positive > epsilon;
    float value = 0.0f;
    // A full negative side alone gives -1 and a positive side at 0.4 gives 0.4, but pressing both
    // gives 0 whatever their strengths.
    if (negativePressed != positivePressed) value = negativePressed ? -negative : positive;
    magnitude = std::fabs(value);
    return {{value, 0.0f}, false};
}

// The magnitude handed back is the winner's raw actuation, before processors. A button at 0.4 with
// Scale(factor=2) yields the value 0.8 yet stays under a press point of 0.5.
ControlValue InputActionMap::Compute(std::size_t index, float& magnitude) const {
    const InputAction& action = *actionList[index];
    magnitude = 0.0f;
    if (!input) return Zero(action.vectorValue);
    const Group* winner = nullptr;
    ControlValue raw;
    for (int gi : groupsOfAction[index]) {
        const Group& g = groups[static_cast<std::size_t>(gi)];
        if (g.masked) continue;
        float m = 0.0f;
        const ControlValue v = ReadGroup(g, m);
        // The most actuated binding drives the action; ties keep the earlier binding.
        if (m > magnitude) {
            magnitude = m;
            raw = v;
            winner = &g;
        }
    }
    if (!winner) return Zero(action.vectorValue);
    const InputSettings& settings = input->settings();
    ControlValue v = InputProcessor::ApplyAll(winner->processors, raw, settings);
    const bool wantsVector = action.vectorValue;
    // The value takes the action's shape between the two processor lists, so the action's own
    // processors see the type it declares. A scalar -1 becomes (-1, 0), and a vector (0.6, 0.8)
    // becomes its length 1.
    if (wantsVector && !v.isVector) v = {{v.value.x, 0.0f}, true};
    if (!wantsVector && v.isVector) v = {{glm::length(v.value), 0.0f}, false};
    return InputProcessor::ApplyAll(action.processorList, v, settings);
}

void InputActionMap::Evaluate(double now) {
    if (!isEnabled || !input) return;
    Resolve();
    for (std::size_t i = 0; i < actionList.size(); ++i) {
        InputAction& a = *actionList[i];
        float m = 0.0f;
        const ControlValue v = Compute(i, m);
        // A control held steady raises nothing; only a changed value or actuation reaches Drive.
        if (v.value == a.lastSeen.value && m == a.lastMagnitude) continue;
        a.lastSeen = v;
        a.lastMagnitude = m;
        a.value = v;
        a.magnitude = m;
        Drive(a, now);
        // A listener may have disabled the map, which clears input, and the next Drive would
        // dereference it.
        if (!isEnabled) return;
    }
}

// Runs before the frame's events, so a hold whose time has passed performs even if the release
// arrives in the same frame.
void InputActionMap::CheckTimeouts(double now) {
    if (!isEnabled || !input) return;
    for (auto& a : actionList) {
        if (a->interaction.kind != InputInteraction::Kind::HOLD ||
            a->currentPhase != InputActionPhase::STARTED)
            continue;
        const double duration =
            a->interaction.duration >= 0.0f ? a->interaction.duration : input->settings().defaultHoldTime;
        // Frame times are sums of floats; a hold of exactly the duration must still count.
        if (now - a->startTime + 1e-6 >= duration) Raise(*a, InputActionPhase::PERFORMED, now);
        if (!isEnabled) return;
    }
}

void InputActionMap::Drive(InputAction& a, double now) {
    using Phase = InputActionPhase;
    const float m = a.magnitude;
    const float press = a.pressPoint;
    const float release = press * input->settings().buttonReleaseThreshold;
    auto raise = [&](Phase p) {
        Raise(a, p, now);
        return isEnabled && a.currentPhase != Phase::DISABLED;
    };
    switch (a.interaction.kind) {
        case InputInteraction::Kind::DEFAULT:
            if (a.actionType == InputActionType::VALUE) {
                if (m > 0.0f) {
                    if (a.currentPhase == Phase::WAITING && !raise(Phase::STARTED)) return;
                    raise(Phase::PERFORMED);
                } else if (a.currentPhase == Phase::STARTED || a.currentPhase == Phase::PERFORMED) {
                    raise(Phase::CANCELED);
                }
                return;
            }
            // With press 0.5 and release 0.375, the readings 0.6, 0.4, 0.3, 0.5, 0 give started
            // and performed, nothing, started, performed, canceled.
            if (a.currentPhase == Phase::WAITING) {
                if (m > 0.0f && raise(Phase::STARTED) && m >= press) raise(Phase::PERFORMED);
            } else if (a.currentPhase == Phase::STARTED) {
                if (m >= press)
                    raise(Phase::PERFORMED);
                else if (m <= 0.0f)
                    raise(Phase::CANCELED);
            } else if (a.currentPhase == Phase::PERFORMED) {
                if (m <= 0.0f)
                    raise(Phase::CANCELED);
                else if (m < release)
                    raise(Phase::STARTED);
            }
            return;
        case InputInteraction::Kind::PRESS:
            if (a.currentPhase == Phase::WAITING && m >= press) {
                if (raise(Phase::STARTED)) raise(Phase::PERFORMED);
            } else if (a.currentPhase == Phase::PERFORMED && m < release) {
                raise(Phase::CANCELED);
            }
            return;
        case InputInteraction::Kind::HOLD:
            // Reaching the press point only starts the timer; CheckTimeouts performs. Falling
            // below the release point cancels both a pending and a completed hold.
            if (a.currentPhase == Phase::WAITING && m >= press) {
                raise(Phase::STARTED);
            } else if ((a.currentPhase == Phase::STARTED || a.currentPhase == Phase::PERFORMED) &&
                       m < release) {
                raise(Phase::CANCELED);
            }
            return;
    }
}

void InputActionMap::Raise(InputAction& a, InputActionPhase phase, double now) {
    a.currentPhase = phase;
    if (phase == InputActionPhase::STARTED) a.startTime = now;
    const InputAction::CallbackContext context{&a, phase, now, a.startTime, a.value};
    switch (phase) {
        case InputActionPhase::STARTED:
            a.started.Invoke(context);
            break;
        case InputActionPhase::PERFORMED:
            a.performed.Invoke(context);
            break;
        case InputActionPhase::CANCELED:
            a.canceled.Invoke(context);
            break;
        default:
            break;
    }
    // Canceled lasts only for the notification. The second test keeps a phase that a listener set
    // meanwhile, such as DISABLED.
    if (phase == InputActionPhase::CANCELED && a.currentPhase == InputActionPhase::CANCELED)
        a.currentPhase = InputActionPhase::WAITING;
}

}  // namespace engine
