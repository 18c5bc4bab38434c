#pragma once
// The input layer's frame service. At the start of every frame, before any component
// runs, it pumps its backend, applies each device event in order and after each one
// re-evaluates the enabled action maps, which raise their phase notifications there
// and then. Every reader in the frame therefore sees the same device and action state.
//
// Screen positions (mouse, touches) are pixels with the origin at the bottom-left of the
// window and y growing upward; deltas follow the same axes.

#include <bitset>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/input/ControlLayout.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputActionMap;
class InputPointerSource;
class PointerSource;
class TestInputBackend;

/// Devices, backend and action evaluation. One per runtime (a Subsystem).
class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;

    /// The running runtime's input system, made on first ask; null without a runtime.
    static InputSystem* Instance();

    /// Input comes before every other subsystem's input step (the UI reads touches after it).
    int Order() const override { return -1000; }
    /// Pumps the backend, applies the events and raises action notifications; once per frame.
    void OnInput() override;

    /// Replaces the device source; null means none (headless). Turns off picking SDL on its own.
    void SetBackend(std::unique_ptr<InputBackend> backend);
    InputBackend* backend() const { return source.get(); }
    /// Installs a TestInputBackend unless one is installed, and returns it.
    TestInputBackend& UseTestBackend();
    /// Installs the SDL backend (opens SDL's event and game-controller parts).
    Status UseSdlBackend();

    /// Phone mode on a desktop: the left mouse button and mouse motion become finger 0, and
    /// the mouse itself reports nothing.
    void SetMouseAsTouch(bool value);
    bool mouseAsTouch() const { return mouseTouch; }

    const InputSettings& settings() const { return currentSettings; }
    void SetSettings(const InputSettings& value) { currentSettings = value; }

    /// Every device, including the keyboard, mouse and touchscreen that always exist and the
    /// virtual devices of on-screen controls. Pointers are valid until the next device change.
    const std::vector<std::unique_ptr<InputDevice>>& devices() const { return deviceList; }
    /// Bumped whenever a device is added or removed.
    unsigned long long DeviceGeneration() const { return deviceGeneration; }

    /// The physical key carrying `letter` ('a'..'z', either case) in the current layout.
    Key KeyForCharacter(char letter) const;
    /// Key held now; pressed this frame; released this frame.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const { return keysDown.test(static_cast<std::size_t>(key)); }
    bool GetKeyUp(Key key) const { return keysUp.test(static_cast<std::size_t>(key)); }

    Vector2 mousePosition() const;
    /// Mouse movement during this frame.
    Vector2 mouseDelta() const;
    Vector2 mouseScroll() const;
    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonDown(MouseButton button) const {
        return buttonsDown.test(static_cast<std::size_t>(button));
    }
    bool GetMouseButtonUp(MouseButton button) const {
        return buttonsUp.test(static_cast<std::size_t>(button));
    }

    /// The touches of this frame in the order their fingers went down; lifted fingers stay
    /// listed (ENDED) for the frame in which they lifted.
    const std::vector<Touch>& touches() const { return touchList; }
    int touchCount() const { return static_cast<int>(touchList.size()); }

    /// The mouse and fingers as user-interface pointers (see InputPointerSource).
    PointerSource& pointerSource();

    /// Makes a virtual control at `path` (an on-screen control's); returns its handle.
    Result<int> AddVirtualControl(std::string_view path);
    /// Sets its value; seen by bindings at the next input update.
    void SetVirtualControl(int handle, Vector2 value);
    /// Removes it at the next input update (its value reads 0 from then on).
    void RemoveVirtualControl(int handle);

private:
    friend class InputActionMap;

    struct VirtualControl {
        int source = 0;
        const ControlEntry* control = nullptr;
    };
    struct VirtualWrite {
        int handle = 0;
        Vector2 value{0.0f, 0.0f};
        bool remove = false;
    };

    void AddEnabledMap(InputActionMap* map);
    void RemoveEnabledMap(InputActionMap* map);
    void BeginFrame();
    void StartMouseMotion();
    void FinishFrame();
    void Apply(const InputEvent& event);
    void ApplyVirtual(const VirtualWrite& write);
    void ApplyTouch(const TouchEvent& event);
    void RefreshTouchscreen();
    void EvaluateMaps();
    void ApplyCursor();
    InputDevice* FindBySource(int sourceId);
    InputDevice& AddDevice(DeviceKind kind, int sourceId, std::string usage, bool isVirtual);
    void RemoveDevice(int sourceId);

    std::unique_ptr<InputBackend> source;
    std::unique_ptr<InputPointerSource> pointers;
    bool pickSdlWhenUp = true;
    bool mouseTouch = false;
    bool mouseTouchDown = false;
    bool mouseMotionPending = false;
    InputSettings currentSettings;

    std::vector<std::unique_ptr<InputDevice>> deviceList;
    InputDevice* keyboardDevice = nullptr;
    InputDevice* mouseDevice = nullptr;
    InputDevice* touchDevice = nullptr;
    unsigned long long deviceGeneration = 1;
    int nextDeviceId = 1;

    Key letterKeys[26] = {};
    std::bitset<static_cast<std::size_t>(Key::COUNT)> keysDown, keysUp;
    std::bitset<static_cast<std::size_t>(MouseButton::COUNT)> buttonsDown, buttonsUp;
    std::vector<Touch> touchList;

    std::map<int, VirtualControl> virtualControls;
    std::vector<VirtualWrite> virtualWrites;
    std::vector<VirtualWrite> applyingWrites;
    std::map<std::pair<int, std::string>, int> virtualDevices;  // (kind, usage) -> source
    std::map<int, int> virtualUsers;                            // source -> controls on it
    int nextVirtualHandle = 1;
    int nextVirtualSource = -1;

    std::vector<InputActionMap*> enabledMaps;
    std::vector<InputActionMap*> evaluating;
    std::vector<InputEvent> events;
    double now = 0.0;

    bool cursorApplied = false;
    bool appliedLocked = false;
    bool appliedVisible = true;
};

}  // namespace engine
