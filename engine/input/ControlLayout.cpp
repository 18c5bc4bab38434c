/*
 * Gives the controls of each device kind names, and maps every name to the slots of the device's
 * state that hold it. For() builds the layouts once; the constructor lists a device's controls,
 * and each Add call claims the next free slots, so the order of those calls fixes the numbering.
 * Find() turns a path into a ControlEntry, whose Read and Write convert between raw slots and the
 * control's value. Several entries may share slots: a stick, its axes and its four directions are
 * views of the same two numbers.
 */
#include "engine/input/ControlLayout.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"

namespace engine {

namespace {

// Changes ASCII letters only, whatever the locale. Names are lowered when stored and again when
// sought, which makes paths case-insensitive.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

float ControlValue::Magnitude() const {
    return isVector ? glm::length(value) : std::fabs(value.x);
}

// Builds the value from the slots as they are now. Single-number controls fill x and leave y at 0.
ControlValue ControlEntry::Read(const InputDevice& device, const InputSystem& system) const {
    switch (kind) {
        case ControlKind::FLOAT:
            return {{device.Slot(slot), 0.0f}, false};
        case ControlKind::VECTOR2:
            return {{device.Slot(slot), device.Slot(slot + 1)}, true};
        // Half of an axis, as a positive amount: a slot at -0.7 reads 0.7 here and 0 through
        // POSITIVE.
        case ControlKind::NEGATIVE:
            return {{std::max(0.0f, -device.Slot(slot)), 0.0f}, false};
        case ControlKind::POSITIVE:
            return {{std::max(0.0f, device.Slot(slot)), 0.0f}, false};
        // The four slots run up, down, left, right, as AddDpad lays them out. Opposite directions
        // held together cancel to 0.
        case ControlKind::DPAD: {
            const float x = device.Slot(slot + 3) - device.Slot(slot + 2);
            const float y = device.Slot(slot) - device.Slot(slot + 1);
            return {{x, y}, true};
        }
        case ControlKind::DPAD_AXIS: {
            const float v = param == 0 ? device.Slot(slot + 3) - device.Slot(slot + 2)
                                       : device.Slot(slot) - device.Slot(slot + 1);
            return {{v, 0.0f}, false};
        }
        // The key for the character is looked up on each read instead of being stored, and its
        // value is the slot number; the entry's own slot is not used.
        case ControlKind::LAYOUT_KEY: {
            const Key key = system.KeyForCharacter(static_cast<char>(param));
            return {{device.Slot(static_cast<int>(key)), 0.0f}, false};
        }
    }
    return {};
}

// The reverse of Read: what is written through an entry reads back through the same entry, except
// that half axes drop the sign. Single-number controls ignore value.y.
void ControlEntry::Write(InputDevice& device, const InputSystem& system, Vector2 value) const {
    switch (kind) {
        case ControlKind::FLOAT:
            device.SetSlot(slot, value.x);
            break;
        case ControlKind::VECTOR2:
            device.SetSlot(slot, value.x);
            device.SetSlot(slot + 1, value.y);
            break;
        case ControlKind::NEGATIVE:
            // Stored with the sign of its side, so writing 0.7 to "left" puts -0.7 in the slot.
            // "right" shares that slot, so the later write of the two wins.
            device.SetSlot(slot, -std::fabs(value.x));
            break;
        case ControlKind::POSITIVE:
            device.SetSlot(slot, std::fabs(value.x));
            break;
        case ControlKind::DPAD:
            // All four slots are set, which releases the directions not pressed: (-1, 0) leaves
            // left at 1 and the others at 0.
            device.SetSlot(slot, std::max(0.0f, value.y));
            device.SetSlot(slot + 1, std::max(0.0f, -value.y));
            device.SetSlot(slot + 2, std::max(0.0f, -value.x));
            device.SetSlot(slot + 3, std::max(0.0f, value.x));
            break;
        // Sets both ends of one axis, so an earlier press of the opposite end is cleared; the
        // other axis keeps its state.
        case ControlKind::DPAD_AXIS: {
            const int negative = param == 0 ? slot + 2 : slot + 1;  // left or down
            const int positive = param == 0 ? slot + 3 : slot;      // right or up
            device.SetSlot(negative, std::max(0.0f, -value.x));
            device.SetSlot(positive, std::max(0.0f, value.x));
            break;
        }
        case ControlKind::LAYOUT_KEY:
            device.SetSlot(static_cast<int>(system.KeyForCharacter(static_cast<char>(param))), value.x);
            break;
    }
}

// The layouts are built together on the first call and kept until the program ends, so references
// to them stay good. `kind` must be a real device, as COUNT would index past the array.
const ControlLayout& ControlLayout::For(DeviceKind kind) {
    static const auto layouts = [] {
        std::array<std::unique_ptr<ControlLayout>, static_cast<std::size_t>(DeviceKind::COUNT)> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i].reset(new ControlLayout(static_cast<DeviceKind>(i)));
        return all;
    }();
    return *layouts[static_cast<std::size_t>(kind)];
}

ControlLayout::ControlLayout(DeviceKind kind) : kind(kind) {
    switch (kind) {
        case DeviceKind::KEYBOARD:
            for (int k = 0; k < static_cast<int>(Key::COUNT); ++k) {
                // Slots are key values, so NONE keeps slot 0 without a name.
                if (k > 0) entries.push_back({Lower(KeyName(static_cast<Key>(k))), ControlKind::FLOAT, k, 0});
            }
            slotCount = static_cast<int>(Key::COUNT);
            // Entries such as "#(a)" stand for the key that types the letter, which the entry
            // carries in `param`. They are kept apart from `entries`, and Find looks here only for
            // that spelling.
            for (char c = 'a'; c <= 'z'; ++c)
                letters.push_back({std::string("#(") + c + ")", ControlKind::LAYOUT_KEY, 0, c});
            break;
        case DeviceKind::MOUSE:
            AddVector("position");
            AddVector("delta");
            AddVector("scroll");
            AddFloat("leftButton");
            AddFloat("rightButton");
            AddFloat("middleButton");
            // An alias copies entries that already exist, so it has to follow the control it
            // names.
            AddAlias("press", "leftButton");
            break;
        case DeviceKind::GAMEPAD:
            AddVector("leftStick");
            AddVector("rightStick");
            AddFloat("leftTrigger");
            AddFloat("rightTrigger");
            AddFloat("buttonSouth");
            AddFloat("buttonEast");
            AddFloat("buttonWest");
            AddFloat("buttonNorth");
            AddFloat("leftShoulder");
            AddFloat("rightShoulder");
            AddFloat("leftStickPress");
            AddFloat("rightStickPress");
            AddFloat("start");
            AddFloat("select");
            AddDpad("dpad");
            break;
        case DeviceKind::TOUCHSCREEN:
            AddVector("position");
            AddVector("delta");
            AddFloat("press");
            break;
        case DeviceKind::XR_CONTROLLER:
            AddVector("primary2DAxis");
            AddVector("secondary2DAxis");
            AddFloat("trigger");
            AddFloat("grip");
            AddFloat("primaryButton");
            AddFloat("secondaryButton");
            AddFloat("triggerPressed");
            AddFloat("gripPressed");
            AddFloat("primary2DAxisClick");
            AddFloat("menuButton");
            AddAlias("thumbstickClicked", "primary2DAxisClick");
            AddAlias("thumbstick", "primary2DAxis");
            break;
        case DeviceKind::COUNT:
            break;
    }
}

void ControlLayout::AddFloat(std::string_view name) {
    entries.push_back({Lower(name), ControlKind::FLOAT, slotCount, 0});
    slotCount += 1;
}

// Claims two slots and names them seven ways. For "leftStick", "leftstick/x", "leftstick/left" and
// "leftstick/right" all use the first slot, and y, down and up the second.
void ControlLayout::AddVector(std::string_view name) {
    const std::string base = Lower(name);
    const int s = slotCount;
    entries.push_back({base, ControlKind::VECTOR2, s, 0});
    entries.push_back({base + "/x", ControlKind::FLOAT, s, 0});
    entries.push_back({base + "/y", ControlKind::FLOAT, s + 1, 0});
    entries.push_back({base + "/left", ControlKind::NEGATIVE, s, 0});
    entries.push_back({base + "/right", ControlKind::POSITIVE, s, 0});
    entries.push_back({base + "/down", ControlKind::NEGATIVE, s + 1, 0});
    entries.push_back({base + "/up", ControlKind::POSITIVE, s + 1, 0});
    slotCount += 2;
}

// The slot order up, down, left, right is relied on by the DPAD and DPAD_AXIS cases of Read and
// Write, so all of them must change together. The last field picks the axis: 0 for x, 1 for y.
void ControlLayout::AddDpad(std::string_view name) {
    const std::string base = Lower(name);
    const int s = slotCount;
    entries.push_back({base, ControlKind::DPAD, s, 0});
    entries.push_back({base + "/up", ControlKind::FLOAT, s, 0});
    entries.push_back({base + "/down", ControlKind::FLOAT, s + 1, 0});
    entries.push_back({base + "/left", ControlKind::FLOAT, s + 2, 0});
    entries.push_back({base + "/right", ControlKind::FLOAT, s + 3, 0});
    entries.push_back({base + "/x", ControlKind::DPAD_AXIS, s, 0});
    entries.push_back({base + "/y", ControlKind::DPAD_AXIS, s, 1});
    slotCount += 4;
}

// Gives a control and its parts a second name over the same slots: "thumbstick" for
// "primary2DAxis" also yields "thumbstick/x" beside "primary2daxis/x".
void ControlLayout::AddAlias(std::string_view alias, std::string_view of) {
    const std::string target = Lower(of);
    const std::string name = Lower(alias);
    // Taken before the loop, so the copies added below are not scanned in turn.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ControlEntry& e = entries[i];
        // The slash keeps out names that merely begin alike: "primary2daxisclick" is not a part of
        // "primary2daxis".
        if (e.name == target || e.name.rfind(target + "/", 0) == 0) {
            // Copied first, because push_back may move the entries and leave `e` dangling.
            ControlEntry copy = e;
            copy.name = name + e.name.substr(target.size());
            entries.push_back(copy);
        }
    }
}

// Returns null for an unknown path. A four-character "#(?)" path is sought among the letters
// alone, so "#(1)" finds nothing.
const ControlEntry* ControlLayout::Find(std::string_view path) const {
    const std::string key = Lower(path);
    if (kind == DeviceKind::KEYBOARD && key.size() == 4 && key.rfind("#(", 0) == 0 && key[3] == ')') {
        for (const ControlEntry& e : letters)
            if (e.name == key) return &e;
        return nullptr;
    }
    for (const ControlEntry& e : entries)
        if (e.name == key) return &e;
    return nullptr;
}

// For controls the caller knows to exist: an unknown path stops at the assert, or gives -1 where
// asserts are compiled out. A control of several slots gives its first, so "dpad" yields the slot
// of up.
int ControlLayout::SlotOf(std::string_view path) const {
    const ControlEntry* e = Find(path);
    assert(e);
    return e ? e->slot : -1;
}

}  // namespace engine
