/*
 * Owns the devices and turns backend events into device state, one-frame flags and action
 * evaluation. OnInput drives a frame in a fixed order: hold timeouts, queued on-screen writes, the
 * backend's events, then the clearing of stale motion. The enabled maps are evaluated after each
 * write and event and once more at the end. Maps keep raw pointers to the devices, and
 * deviceGeneration tells them when to look those up again. While the mouse stands in for a finger,
 * its events go through ApplyTouch and not to the mouse device.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputPointerSource.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/TestInputBackend.h"

namespace engine {

namespace {

// Inherits one call operator per lambda so that std::visit picks the handler by event type. The
// using declaration brings them into one overload set; without it the call would be ambiguous.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Each letter starts on the key LetterKey gives until a LayoutEvent moves it. The device pointers
// stay valid as the list grows, because it stores unique_ptrs and only those move.
InputSystem::InputSystem() {
    for (int i = 0; i < 26; ++i) letterKeys[i] = LetterKey(static_cast<char>('a' + i));
    keyboardDevice = &AddDevice(DeviceKind::KEYBOARD, 0, {}, false);
    mouseDevice = &AddDevice(DeviceKind::MOUSE, 0, {}, false);
    touchDevice = &AddDevice(DeviceKind::TOUCHSCREEN, 0, {}, false);
}

InputSystem::~InputSystem() {
    // Maps may outlive the system (their owners are removed with the scene, after us);
    // they keep their state but are no longer evaluated.
    for (InputActionMap* map : enabledMaps) map->Attach(nullptr);
}

PointerSource& InputSystem::pointerSource() {
    if (!pointers) pointers = std::make_unique<InputPointerSource>(*this);
    return *pointers;
}

InputSystem* InputSystem::Instance() {
    Runtime* runtime = Runtime::Find();
    return runtime ? &runtime->GetOrAddSubsystem<InputSystem>() : nullptr;
}

// An explicit choice ends the automatic pick of SDL. Clearing cursorApplied makes the next update
// send the cursor state to the new backend, which has not seen it.
void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
    source = std::move(backend);
    pickSdlWhenUp = false;
    cursorApplied = false;
}

// Keeps a test backend already in place, along with its state. For a new one the reference
// survives the move, since only the owning pointer changes hands.
TestInputBackend& InputSystem::UseTestBackend() {
    if (auto* test = dynamic_cast<TestInputBackend*>(source.get())) return *test;
    auto made = std::make_unique<TestInputBackend>();
    TestInputBackend& ref = *made;
    SetBackend(std::move(made));
    return ref;
}

Status InputSystem::UseSdlBackend() {
    auto made = SdlInputBackend::Create();
    // On failure the current backend stays in place.
    if (!made) return Error{made.ErrorText()};
    SetBackend(std::move(made).Value());
    return {};
}

void InputSystem::SetMouseAsTouch(bool value) {
    if (mouseTouch == value) return;
    mouseTouch = value;
    if (mouseTouchDown) {
        // Lift the emulated finger so no touch is left hanging.
        ApplyTouch(TouchEvent{0, TouchPhase::CANCELED, mousePosition()});
        mouseTouchDown = false;
    }
}

Key InputSystem::KeyForCharacter(char letter) const {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return Key::NONE;
    return letterKeys[letter - 'a'];
}

bool InputSystem::GetKey(Key key) const {
    return keyboardDevice->Slot(static_cast<int>(key)) > 0.0f;
}

Vector2 InputSystem::mousePosition() const {
    static const int slot = ControlLayout::For(DeviceKind::MOUSE).SlotOf("position");
    // A vector control takes two neighbouring slots, x then y.
    return {mouseDevice->Slot(slot), mouseDevice->Slot(slot + 1)};
}

Vector2 InputSystem::mouseDelta() const {
    static const int slot = ControlLayout::For(DeviceKind::MOUSE).SlotOf("delta");
    return {mouseDevice->Slot(slot), mouseDevice->Slot(slot + 1)};
}

Vector2 InputSystem::mouseScroll() const {
    static const int slot = ControlLayout::For(DeviceKind::MOUSE).SlotOf("scroll");
    return {mouseDevice->Slot(slot), mouseDevice->Slot(slot + 1)};
}

namespace {
int MouseButtonSlot(MouseButton button) {
    static const int left = ControlLayout::For(DeviceKind::MOUSE).SlotOf("leftButton");
    static const int right = ControlLayout::For(DeviceKind::MOUSE).SlotOf("rightButton");
    static const int middle = ControlLayout::For(DeviceKind::MOUSE).SlotOf("middleButton");
    switch (button) {
        case MouseButton::LEFT:
            return left;
        case MouseButton::RIGHT:
            return right;
        case MouseButton::MIDDLE:
            return middle;
        case MouseButton::COUNT:
            break;
    }
    // Slot reads an index of -1 as 0, so COUNT is never held.
    return -1;
}
}  // namespace

bool InputSystem::GetMouseButton(MouseButton button) const {
    return mouseDevice->Slot(MouseButtonSlot(button)) > 0.0f;
}

// Controls with the same kind and usage share one virtual device, so two on-screen controls on a
// "<Gamepad>" path act as a single pad. virtualUsers counts them, and ApplyVirtual removes the
// device with the last one.
Result<int> InputSystem::AddVirtualControl(std::string_view path) {
    auto parsed = ControlPath::Parse(path);
    if (!parsed) return Error{parsed.ErrorText()};
    const ControlPath& p = parsed.Value();
    const auto key = std::make_pair(static_cast<int>(p.kind), p.usage);
    auto found = virtualDevices.find(key);
    int sourceId;
    if (found == virtualDevices.end()) {
        sourceId = nextVirtualSource--;
        AddDevice(p.kind, sourceId, p.usage, true);
        virtualDevices[key] = sourceId;
    } else {
        sourceId = found->second;
    }
    ++virtualUsers[sourceId];
    const int handle = nextVirtualHandle++;
    virtualControls[handle] = {sourceId, p.control};
    return handle;
}

void InputSystem::SetVirtualControl(int handle, Vector2 value) {
    // Only queued here; the next OnInput applies it and evaluates the maps, in order with other
    // writes.
    if (virtualControls.count(handle)) virtualWrites.push_back({handle, value, false});
}

void InputSystem::RemoveVirtualControl(int handle) {
    // Removal travels in the same queue, so writes made before it still take effect. Its zero
    // releases the control for others that go on using the device.
    if (virtualControls.count(handle)) virtualWrites.push_back({handle, {0.0f, 0.0f}, true});
}

void InputSystem::ApplyVirtual(const VirtualWrite& write) {
    auto found = virtualControls.find(write.handle);
    // An earlier write in the queue may have removed this handle.
    if (found == virtualControls.end()) return;
    const VirtualControl control = found->second;
    if (InputDevice* device = FindBySource(control.source))
        control.control->Write(*device, *this, write.value);
    if (!write.remove) return;
    virtualControls.erase(found);
    if (--virtualUsers[control.source] > 0) return;
    virtualUsers.erase(control.source);
    // The table is keyed by kind and usage, so the source has to be searched for. A leftover entry
    // would make AddVirtualControl reuse a device that no longer exists.
    for (auto it = virtualDevices.begin(); it != virtualDevices.end(); ++it) {
        if (it->second == control.source) {
            virtualDevices.erase(it);
            break;
        }
    }
    RemoveDevice(control.source);
}

void InputSystem::AddEnabledMap(InputActionMap* map) {
    // A map must be listed once, or each change would evaluate it twice.
    if (std::find(enabledMaps.begin(), enabledMaps.end(), map) == enabledMaps.end())
        enabledMaps.push_back(map);
}

void InputSystem::RemoveEnabledMap(InputActionMap* map) {
    enabledMaps.erase(std::remove(enabledMaps.begin(), enabledMaps.end(), map), enabledMaps.end());
}

InputDevice* InputSystem::FindBySource(int sourceId) {
    // The keyboard, mouse and touchscreen are the system's own and never replaced.
    for (auto& d : deviceList)
        if (d->sourceId() == sourceId && d.get() != keyboardDevice && d.get() != mouseDevice &&
            d.get() != touchDevice)
            return d.get();
    return nullptr;
}

InputDevice& InputSystem::AddDevice(DeviceKind kind, int sourceId, std::string usage, bool isVirtual) {
    // Ids only count up, so an old id in an asset's device restriction cannot come to mean a new
    // device.
    deviceList.push_back(
        std::make_unique<InputDevice>(kind, nextDeviceId++, sourceId, std::move(usage), isVirtual));
    ++deviceGeneration;
    return *deviceList.back();
}

// The device is destroyed at once. The new generation makes the maps drop their pointers to it at
// their next Resolve.
void InputSystem::RemoveDevice(int sourceId) {
    InputDevice* device = FindBySource(sourceId);
    if (!device) return;
    deviceList.erase(std::find_if(deviceList.begin(), deviceList.end(),
                                  [&](const std::unique_ptr<InputDevice>& d) { return d.get() == device; }));
    ++deviceGeneration;
}

void InputSystem::OnInput() {
    // One timestamp serves the whole update, so phase changes raised by evaluation within a frame
    // share it.
    now = Time::realtimeAsDouble();
    // Tried each frame until video is up. A failure is logged once and not tried again.
    if (!source && pickSdlWhenUp && SdlInputBackend::VideoIsUp()) {
        if (Status made = UseSdlBackend(); !made) {
            Log::Warning("Input: " + made.ErrorText());
            pickSdlWhenUp = false;
        }
    }
    ApplyCursor();

    BeginFrame();
    for (InputActionMap* map : enabledMaps) map->CheckTimeouts(now);

    // On-screen controls wrote during the last frame, so their values go first.
    applyingWrites.swap(virtualWrites);
    // The swap leaves virtualWrites empty, so writes queued by listeners during this loop wait for
    // the next update and do not disturb the iteration.
    for (const VirtualWrite& w : applyingWrites) {
        ApplyVirtual(w);
        EvaluateMaps();
    }
    applyingWrites.clear();

    events.clear();
    if (source) source->Pump(events, currentSettings);
    for (const InputEvent& e : events) {
        Apply(e);
        EvaluateMaps();
    }
    events.clear();

    FinishFrame();
    // Clearing the motion is itself a change, and without this pass an action on mouse movement
    // would not cancel when the mouse stops.
    EvaluateMaps();
}

void InputSystem::ApplyCursor() {
    // In phone mode the mouse is a finger: locked, every tap would land at the window's
    // centre, and hidden, the player could not see where the finger is.
    const bool locked = Cursor::lockState() == CursorLockMode::LOCKED && !mouseTouch;
    const bool visible = Cursor::visible() || mouseTouch;
    if (cursorApplied && locked == appliedLocked && visible == appliedVisible) return;
    // Returns before marking the state applied, so it is sent once a backend exists.
    if (!source) return;
    source->ApplyCursor(locked, visible);
    cursorApplied = true;
    appliedLocked = locked;
    appliedVisible = visible;
}

void InputSystem::BeginFrame() {
    keysDown.reset();
    keysUp.reset();
    buttonsDown.reset();
    buttonsUp.reset();
    // Last frame's movement stays visible to the actions until this frame's first movement
    // replaces it (or the frame ends without one), so steady motion does not cancel and
    // restart an action at every frame boundary.
    mouseMotionPending = true;
    // Lifted touches were kept through the last frame so that readers could see the release; now
    // they go.
    touchList.erase(std::remove_if(touchList.begin(), touchList.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED;
                                   }),
                    touchList.end());
    for (Touch& t : touchList) {
        t.phase = TouchPhase::STATIONARY;
        t.beganThisFrame = false;
        t.deltaPosition = {0.0f, 0.0f};
    }
}

// Runs before each movement is added, but clears only on the first of a frame. If last frame left
// a delta of 5, moves of 2 and 3 give 2, then 5, not 7 and 10. Scroll is cleared along with it.
void InputSystem::StartMouseMotion() {
    if (!mouseMotionPending) return;
    mouseMotionPending = false;
    static const int delta = ControlLayout::For(DeviceKind::MOUSE).SlotOf("delta");
    static const int scroll = ControlLayout::For(DeviceKind::MOUSE).SlotOf("scroll");
    mouseDevice->SetSlot(delta, 0.0f);
    mouseDevice->SetSlot(delta + 1, 0.0f);
    mouseDevice->SetSlot(scroll, 0.0f);
    mouseDevice->SetSlot(scroll + 1, 0.0f);
}

void InputSystem::FinishFrame() {
    // Clears movement left from last frame if none arrived in this one; the touch refresh then
    // publishes the deltas BeginFrame zeroed.
    StartMouseMotion();
    RefreshTouchscreen();
}

void InputSystem::EvaluateMaps() {
    // Listeners may enable or disable maps, which changes enabledMaps, so the loop walks a copy.
    // The check below compares pointers only and so never touches a destroyed map.
    evaluating = enabledMaps;
    for (InputActionMap* map : evaluating) {
        // A notification may have disabled (or destroyed) a later map.
        if (std::find(enabledMaps.begin(), enabledMaps.end(), map) == enabledMaps.end()) continue;
        map->Evaluate(now);
    }
}

void InputSystem::Apply(const InputEvent& event) {
    std::visit(
        Overloaded{
            [&](const KeyEvent& e) {
                if (e.key == Key::NONE || e.key >= Key::COUNT) return;
                const auto i = static_cast<std::size_t>(e.key);
                // The state before the write tells a real press from a repeated down event, which
                // sets no flag.
                const bool was = GetKey(e.key);
                keyboardDevice->SetSlot(static_cast<int>(e.key), e.down ? 1.0f : 0.0f);
                if (e.down && !was) keysDown.set(i);
                if (!e.down && was) keysUp.set(i);
            },
            [&](const LayoutEvent& e) {
                const char letter =
                    e.letter >= 'A' && e.letter <= 'Z' ? static_cast<char>(e.letter - 'A' + 'a') : e.letter;
                if (letter >= 'a' && letter <= 'z' && e.key != Key::NONE && e.key < Key::COUNT)
                    letterKeys[letter - 'a'] = e.key;
            },
            [&](const MouseMotionEvent& e) {
                if (mouseTouch) {
                    // Without a held button the mouse is a finger off the screen, so its movement
                    // is dropped.
                    if (mouseTouchDown) ApplyTouch(TouchEvent{0, TouchPhase::MOVED, e.position});
                    return;
                }
                StartMouseMotion();
                static const int position = ControlLayout::For(DeviceKind::MOUSE).SlotOf("position");
                static const int delta = ControlLayout::For(DeviceKind::MOUSE).SlotOf("delta");
                mouseDevice->SetSlot(position, e.position.x);
                mouseDevice->SetSlot(position + 1, e.position.y);
                mouseDevice->SetSlot(delta, mouseDevice->Slot(delta) + e.delta.x);
                mouseDevice->SetSlot(delta + 1, mouseDevice->Slot(delta + 1) + e.delta.y);
            },
            [&](const MouseButtonEvent& e) {
                if (mouseTouch) {
                    // Only the left button acts as the finger, with id 0, and an event that
                    // repeats its state changes nothing.
                    if (e.button != MouseButton::LEFT || e.down == mouseTouchDown) return;
                    mouseTouchDown = e.down;
                    ApplyTouch(TouchEvent{0, e.down ? TouchPhase::BEGAN : TouchPhase::ENDED, e.position});
                    return;
                }
                if (e.button >= MouseButton::COUNT) return;
                // The press happened where the event says, even if no motion came before it.
                static const int position = ControlLayout::For(DeviceKind::MOUSE).SlotOf("position");
                mouseDevice->SetSlot(position, e.position.x);
                mouseDevice->SetSlot(position + 1, e.position.y);
                const auto i = static_cast<std::size_t>(e.button);
                const bool was = GetMouseButton(e.button);
                mouseDevice->SetSlot(MouseButtonSlot(e.button), e.down ? 1.0f : 0.0f);
                if (e.down && !was) buttonsDown.set(i);
                if (!e.down && was) buttonsUp.set(i);
            },
            [&](const MouseScrollEvent& e) {
                if (mouseTouch) return;
                StartMouseMotion();
                static const int scroll = ControlLayout::For(DeviceKind::MOUSE).SlotOf("scroll");
                mouseDevice->SetSlot(scroll, mouseDevice->Slot(scroll) + e.delta.x);
                mouseDevice->SetSlot(scroll + 1, mouseDevice->Slot(scroll + 1) + e.delta.y);
            },
            [&](const TouchEvent& e) { ApplyTouch(e); },
            [&](const DeviceAddedEvent& e) {
                if (e.kind == DeviceKind::KEYBOARD || e.kind == DeviceKind::MOUSE ||
                    e.kind == DeviceKind::TOUCHSCREEN)
                    return;  // those three always exist
                if (FindBySource(e.source)) return;
                AddDevice(e.kind, e.source, e.usage, false);
            },
            [&](const DeviceRemovedEvent& e) { RemoveDevice(e.source); },
            [&](const ControlEvent& e) {
                InputDevice* device = FindBySource(e.source);
                if (device && e.control) e.control->Write(*device, *this, e.value);
            },
            [&](const QuitEvent&) {
                if (Runtime* runtime = Runtime::Find()) runtime->Quit();
            },
        },
        event);
}

void InputSystem::ApplyTouch(const TouchEvent& e) {
    // Only live touches match, so a finger id used again in the frame it lifted gets a new entry
    // beside the finished one.
    auto active = std::find_if(touchList.begin(), touchList.end(), [&](const Touch& t) {
        return t.fingerId == e.fingerId && t.phase != TouchPhase::ENDED && t.phase != TouchPhase::CANCELED;
    });
    if (e.phase == TouchPhase::BEGAN && active == touchList.end()) {
        touchList.push_back(Touch{e.fingerId, e.position, {0.0f, 0.0f}, TouchPhase::BEGAN, true});
    } else if (active != touchList.end()) {
        // Adds up within a frame: moving from 10 to 13 and on to 18 gives 3, then 8.
        active->deltaPosition += e.position - active->position;
        active->position = e.position;
        // Lifting always wins. Otherwise a touch that began this frame stays BEGAN even if it
        // moves, so readers do not miss its start.
        if (e.phase == TouchPhase::ENDED || e.phase == TouchPhase::CANCELED)
            active->phase = e.phase;
        else if (active->phase != TouchPhase::BEGAN)
            active->phase = TouchPhase::MOVED;
    }
    RefreshTouchscreen();
}

void InputSystem::RefreshTouchscreen() {
    static const int position = ControlLayout::For(DeviceKind::TOUCHSCREEN).SlotOf("position");
    static const int delta = ControlLayout::For(DeviceKind::TOUCHSCREEN).SlotOf("delta");
    static const int press = ControlLayout::For(DeviceKind::TOUCHSCREEN).SlotOf("press");
    // The first finger down is the primary touch, as a single-pointer reader expects.
    const Touch* primary = touchList.empty() ? nullptr : &touchList.front();
    // Press looks at all fingers, while position and delta follow the first in the list. With one
    // finger lifted and a second still down, press stays on.
    bool pressed = false;
    for (const Touch& t : touchList)
        if (t.phase != TouchPhase::ENDED && t.phase != TouchPhase::CANCELED) pressed = true;
    touchDevice->SetSlot(position, primary ? primary->position.x : 0.0f);
    touchDevice->SetSlot(position + 1, primary ? primary->position.y : 0.0f);
    touchDevice->SetSlot(delta, primary ? primary->deltaPosition.x : 0.0f);
    touchDevice->SetSlot(delta + 1, primary ? primary->deltaPosition.y : 0.0f);
    touchDevice->SetSlot(press, pressed ? 1.0f : 0.0f);
}

}  // namespace engine
