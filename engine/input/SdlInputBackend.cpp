/*
 * Turns SDL's event queue into the engine's input events: physical keys, bottom-left pixel
 * positions, small finger numbers and gamepad controls. Creating the backend starts SDL's event
 * and controller parts and opens the pads already plugged in, holding their announcements for the
 * first pump. A pump sends the letter layout if it has not gone out yet, then the held devices,
 * then whatever SDL has queued. Open pads, raw stick positions and finger numbers persist between
 * pumps, because later events depend on them.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/input/ControlLayout.h"
#include "engine/input/InputProcessor.h"

namespace engine {

namespace {

// Goes by scancode, the key's position on the board, so the active layout does not matter.
// Positions without a Key give NONE, which Translate drops and SendLayout replaces with the US
// position.
Key FromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL orders this row 1 to 9 and then 0, as Key does, so SDL_SCANCODE_0 has offset 9 and lands
    // on DIGIT0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
        return static_cast<Key>(static_cast<int>(Key::DIGIT1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_SPACE:
            return Key::SPACE;
        case SDL_SCANCODE_RETURN:
            return Key::ENTER;
        case SDL_SCANCODE_TAB:
            return Key::TAB;
        case SDL_SCANCODE_ESCAPE:
            return Key::ESCAPE;
        case SDL_SCANCODE_BACKSPACE:
            return Key::BACKSPACE;
        case SDL_SCANCODE_LSHIFT:
            return Key::LEFT_SHIFT;
        case SDL_SCANCODE_RSHIFT:
            return Key::RIGHT_SHIFT;
        case SDL_SCANCODE_LCTRL:
            return Key::LEFT_CTRL;
        case SDL_SCANCODE_RCTRL:
            return Key::RIGHT_CTRL;
        case SDL_SCANCODE_LALT:
            return Key::LEFT_ALT;
        case SDL_SCANCODE_RALT:
            return Key::RIGHT_ALT;
        case SDL_SCANCODE_UP:
            return Key::UP_ARROW;
        case SDL_SCANCODE_DOWN:
            return Key::DOWN_ARROW;
        case SDL_SCANCODE_LEFT:
            return Key::LEFT_ARROW;
        case SDL_SCANCODE_RIGHT:
            return Key::RIGHT_ARROW;
        default:
            return Key::NONE;
    }
}

// Returns the name to look up in the gamepad layout. A button with no name here gives nullptr, and
// Translate then sends nothing for it.
const char* ButtonControl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B:
            return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X:
            return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y:
            return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "select";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "dpad/right";
        default:
            return nullptr;
    }
}

/// Size of the window an event belongs to, for turning SDL's top-left origin (and the
/// normalised finger coordinates) into bottom-left pixels.
Vector2 WindowSize(Uint32 windowId) {
    // Id 0 or a window that is already gone falls back to the window under the mouse, then the one
    // with keyboard focus, and last to the first display's bounds.
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) == 0) {
            w = bounds.w;
            h = bounds.h;
        }
    }
    // Without any window or display, positions stay in SDL's own units.
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

// The raw range is lopsided: 32767 gives 1, but -32768 gives slightly less than -1, which the
// clamp brings back to -1.
float AxisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

struct SdlInputBackend::Impl {
    const ControlLayout& pad = ControlLayout::For(DeviceKind::GAMEPAD);
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<SDL_JoystickID, std::array<Vector2, 2>> sticks;  // raw left, right; y up
    // Finger ids are paired with their touch device so that equal ids on two devices stay apart.
    // An entry lasts until its finger lifts.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    std::array<Key, 26> letters{};
    bool layoutSent = false;
    std::vector<InputEvent> opened;  // devices found at creation, reported at the first pump

    // Takes a device index, which can shift as pads come and go, and files the pad under its
    // instance id, which stays fixed while it is connected. The instance id is also the source
    // number in the pad's events.
    void Open(int deviceIndex, std::vector<InputEvent>& out) {
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (id < 0 || controllers.count(id)) return;  // SDL also announces controllers we opened at start
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) return;
        controllers[id] = pad;
        sticks[id] = {};
        out.push_back(DeviceAddedEvent{static_cast<int>(id), DeviceKind::GAMEPAD, {}});
    }

    // Takes an instance id, not an index. An unknown id, such as that of a pad that never opened,
    // sends no removal, so each removal matches an earlier DeviceAddedEvent.
    void Close(SDL_JoystickID id, std::vector<InputEvent>& out) {
        auto it = controllers.find(id);
        if (it == controllers.end()) return;
        SDL_GameControllerClose(it->second);
        controllers.erase(it);
        sticks.erase(id);
        out.push_back(DeviceRemovedEvent{static_cast<int>(id)});
    }

    void SendLayout(std::vector<InputEvent>& out) {
        for (int i = 0; i < 26; ++i) {
            const SDL_Scancode code = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>('a' + i));
            // On a French layout 'a' sits at the US Q position, so letters[0] becomes Key::Q.
            Key key = FromScancode(code);
            if (key == Key::NONE) key = LetterKey(static_cast<char>('a' + i));  // no keymap (no video): US
            letters[static_cast<std::size_t>(i)] = key;
            out.push_back(LayoutEvent{static_cast<char>('a' + i), key});
        }
        layoutSent = true;
    }

    // Gives a known finger its number back and a new one the lowest number free. With 0, 1 and 2
    // down, lifting 1 makes the next finger 1 again, so numbers stay small however large SDL's ids
    // are.
    int FingerId(SDL_TouchID touch, SDL_FingerID finger) {
        const auto key = std::make_pair(touch, finger);
        if (auto it = fingers.find(key); it != fingers.end()) return it->second;
        std::set<int> used;
        for (const auto& f : fingers) used.insert(f.second);
        int id = 0;
        while (used.count(id)) ++id;
        fingers[key] = id;
        return id;
    }

    void Translate(const SDL_Event& e, std::vector<InputEvent>& out, const InputSettings& settings) {
        switch (e.type) {
            case SDL_QUIT:
                out.push_back(QuitEvent{});
                break;
            case SDL_KEYMAPCHANGED:
                SendLayout(out);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so holding a key gives a single press.
                if (e.type == SDL_KEYDOWN && e.key.repeat) break;
                const Key key = FromScancode(e.key.keysym.scancode);
                if (key == Key::NONE) break;
                // The keycode says which letter this key types now; learning it from the
                // event keeps layout letters right even when the keymap was not readable.
                const SDL_Keycode sym = e.key.keysym.sym;
                // The layout change is queued before the key event, so a reader applying events in
                // order already knows the new letter when the press arrives.
                if (sym >= 'a' && sym <= 'z' && letters[static_cast<std::size_t>(sym - 'a')] != key) {
                    letters[static_cast<std::size_t>(sym - 'a')] = key;
                    out.push_back(LayoutEvent{static_cast<char>(sym), key});
                }
                out.push_back(KeyEvent{key, e.type == SDL_KEYDOWN});
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
                const Vector2 size = WindowSize(e.motion.windowID);
                // SDL counts y down from the top: in a window 600 high, y 100 becomes 500, and a
                // move of 5 downward becomes a delta of -5.
                out.push_back(MouseMotionEvent{
                    {static_cast<float>(e.motion.x), size.y - static_cast<float>(e.motion.y)},
                    {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)}});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                MouseButton button;
                if (e.button.button == SDL_BUTTON_LEFT)
                    button = MouseButton::LEFT;
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    button = MouseButton::RIGHT;
                else if (e.button.button == SDL_BUTTON_MIDDLE)
                    button = MouseButton::MIDDLE;
                else
                    break;
                const Vector2 size = WindowSize(e.button.windowID);
                out.push_back(MouseButtonEvent{
                    button,
                    e.type == SDL_MOUSEBUTTONDOWN,
                    {static_cast<float>(e.button.x), size.y - static_cast<float>(e.button.y)}});
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports reversed values, so both axes are negated to match a
                // normal one.
                const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                out.push_back(MouseScrollEvent{
                    {sign * static_cast<float>(e.wheel.x), sign * static_cast<float>(e.wheel.y)}});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vector2 size = WindowSize(e.tfinger.windowID);
                const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId);
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                                         : e.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                                  : TouchPhase::MOVED;
                // Finger coordinates run from 0 to 1 across the window: (0.25, 0.25) in an 800 by
                // 600 window becomes (200, 450).
                out.push_back(TouchEvent{id, phase, {e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y}});
                if (phase == TouchPhase::ENDED)
                    fingers.erase(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here SDL's which is a device index, while in the removal event below it is an
                // instance id, matching what Open and Close take.
                Open(e.cdevice.which, out);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                Close(e.cdevice.which, out);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                const SDL_JoystickID id = e.caxis.which;
                if (!controllers.count(id)) break;
                const float v = AxisValue(e.caxis.value);
                // SDL reports one axis at a time, but the dead zone works on the whole stick, so
                // the new half is stored and the pair processed afresh. With x at 0.6, a y reading
                // of 0.8 stores (0.6, -0.8), and that pair is filtered and sent. The stored pair
                // must stay raw, or the dead zone would be applied twice to the half that did not
                // change.
                auto stick = [&](int which, bool yAxis) {
                    Vector2& raw = sticks[id][static_cast<std::size_t>(which)];
                    (yAxis ? raw.y : raw.x) = yAxis ? -v : v;  // SDL's y grows downward
                    // Resting sticks never sit at exactly 0; the dead zone keeps them still.
                    const Vector2 value = InputProcessor::StickDeadzone(raw, settings.defaultDeadzoneMin,
                                                                        settings.defaultDeadzoneMax);
                    out.push_back(ControlEvent{id, pad.Find(which == 0 ? "leftStick" : "rightStick"), value});
                };
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        stick(0, false);
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        stick(0, true);
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        stick(1, false);
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        stick(1, true);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        // A trigger is a one-way axis, so a negative reading counts as released;
                        // the value goes in x and y stays 0.
                        out.push_back(ControlEvent{id, pad.Find("leftTrigger"), {std::max(0.0f, v), 0.0f}});
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        out.push_back(ControlEvent{id, pad.Find("rightTrigger"), {std::max(0.0f, v), 0.0f}});
                        break;
                    default:
                        break;
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                if (!controllers.count(e.cbutton.which)) break;
                if (const char* name = ButtonControl(e.cbutton.button))
                    out.push_back(ControlEvent{e.cbutton.which,
                                               pad.Find(name),
                                               {e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f, 0.0f}});
                break;
            }
            default:
                break;
        }
    }
};

Result<std::unique_ptr<SdlInputBackend>> SdlInputBackend::Create() {
    // Face buttons by position: a Nintendo pad's bottom button is "south" like an Xbox A.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // SDL counts starts for each part, so this pairs with the quit in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        return Error{std::string("SDL input could not start: ") + SDL_GetError()};
    auto impl = std::make_unique<Impl>();
    // No pump is running yet, so the announcements wait in opened. SDL queues its own added events
    // for these pads too, and Open drops those by their ids.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl->Open(i, impl->opened);
    return std::unique_ptr<SdlInputBackend>(new SdlInputBackend(std::move(impl)));
}

bool SdlInputBackend::VideoIsUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

SdlInputBackend::SdlInputBackend(std::unique_ptr<Impl> made) : impl(std::move(made)) {}

// Pads are closed while the controller part is still running, since quitting it first could leave
// their pointers invalid.
SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, pad] : impl->controllers) SDL_GameControllerClose(pad);
    impl->controllers.clear();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Appends to out without clearing it. Held devices go in before the queue is read, so a pad is
// announced ahead of its first stick or button event. Polling empties SDL's queue, and event types
// without a case in Translate are discarded.
void SdlInputBackend::Pump(std::vector<InputEvent>& out, const InputSettings& settings) {
    if (!impl->layoutSent) impl->SendLayout(out);
    out.insert(out.end(), impl->opened.begin(), impl->opened.end());
    impl->opened.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl->Translate(e, out, settings);
}

void SdlInputBackend::ApplyCursor(bool locked, bool visible) {
    // The cursor calls need SDL's video part, so a headless run leaves the cursor alone.
    if (!VideoIsUp()) return;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
