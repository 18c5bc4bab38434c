/*
 * Builds an asset's maps, actions, bindings and scheme names from JSON text, then answers lookups
 * over them. FromJson drives Read, which hands each map to ReadMap, which reads the actions before
 * the bindings because a binding names its action. The readers share one JsonReader and return
 * false at the first error, leaving the reason in it for FromJson to return in place of the asset.
 * The binding mask and device restriction are only stored here, with a counter that tells others
 * they changed.
 */
#include "engine/input/InputActionAsset.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/JsonReader.h"

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

using Scope = JsonReader::Scope;

/// Reads an optional string field; a present field of another type is an error, null counts
/// as absent.
bool ReadString(JsonReader& reader, const Json& object, const char* key, std::string& out,
                bool required = false) {
    const auto it = object.find(key);
    // An absent or null optional field succeeds and leaves `out` at its default; FailAt is reached
    // only when the field is required.
    if (it == object.end() || it->is_null()) return !required || reader.FailAt(key, "missing");
    return required ? reader.Name(object, key, out) : reader.String(object, key, out);
}

bool ReadBool(JsonReader& reader, const Json& object, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    return reader.Bool(object, key, out);
}

}  // namespace

// Appends the actions to `map` in document order; ReadMap later uses their positions in that list
// as action indices.
bool InputActionAsset::ReadActions(JsonReader& reader, const Json& list, InputActionMap& map) {
    for (std::size_t ai = 0; ai < list.size(); ++ai) {
        // Adds the element's index to the JSON path that errors report, until this iteration ends.
        Scope element(reader, ai);
        const Json& ja = list[ai];
        if (!ja.is_object()) return reader.Fail("expected an object");
        auto action = std::make_unique<InputAction>();
        action->map = &map;
        std::string type;
        if (!ReadString(reader, ja, "name", action->actionName, true) ||
            !ReadString(reader, ja, "id", action->actionId) || !ReadString(reader, ja, "type", type, true) ||
            !ReadString(reader, ja, "expectedControlType", action->controlType) ||
            !ReadString(reader, ja, "processors", action->processorText) ||
            !ReadString(reader, ja, "interactions", action->interactionText) ||
            !ReadBool(reader, ja, "initialStateCheck", action->initialCheck))
            return false;
        // The new action is not in the list yet, so this search sees only the earlier ones and
        // cannot find the action itself.
        if (map.FindAction(action->actionName))
            return reader.FailAt("name", "a second action \"" + action->actionName + "\"");
        if (type == "Button")
            action->actionType = InputActionType::BUTTON;
        else if (type == "Value")
            action->actionType = InputActionType::VALUE;
        else
            return reader.FailAt("type", "expected \"Button\" or \"Value\", not \"" + type + "\"");
        const std::string& ct = action->controlType;
        if (!ct.empty() && ct != "Button" && ct != "Axis" && ct != "Vector2")
            return reader.FailAt("expectedControlType",
                                 "expected \"Button\", \"Axis\" or \"Vector2\", not \"" + ct + "\"");
        action->vectorValue = ct == "Vector2";
        // Processor and interaction texts are parsed while loading, so a malformed one fails the
        // whole asset here instead of surfacing at first use.
        auto processors = InputProcessor::ParseList(action->processorText);
        if (!processors) return reader.FailAt("processors", processors.ErrorText());
        action->processorList = std::move(processors).Value();
        auto interaction = InputInteraction::Parse(action->interactionText);
        if (!interaction) return reader.FailAt("interactions", interaction.ErrorText());
        action->interaction = interaction.Value();
        map.actionList.push_back(std::move(action));
    }
    return true;
}

// `m` acts as a filter: its empty fields accept anything, so a mask with all of these fields empty
// matches every binding. Only the path is compared without regard to case; name, id, action and
// group must match exactly.
bool InputBinding::Matches(const InputBinding& m) const {
    if (!m.path.empty() && Lower(m.path) != Lower(path)) return false;
    if (!m.name.empty() && m.name != name) return false;
    if (!m.id.empty() && m.id != id) return false;
    if (!m.action.empty() && m.action != action) return false;
    if (!m.groups.empty()) {
        bool found = false;
        std::string_view rest = groups;
        // Walks the semicolon-separated groups and compares each one whole with the mask's single
        // group name. With groups "Keyboard;Gamepad" and mask "Gamepad", the first pass compares
        // "Keyboard" (`semi` is 8) and keeps "Gamepad" as the rest; the second finds no semicolon,
        // so it compares the entire rest and matches. A binding without groups fails any group
        // mask.
        while (!rest.empty() && !found) {
            const std::size_t semi = rest.find(';');
            found = rest.substr(0, semi) == m.groups;
            rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        }
        if (!found) return false;
    }
    return true;
}

Result<std::unique_ptr<InputActionAsset>> InputActionAsset::FromJson(std::string_view text) {
    JsonReader reader("input actions");
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    if (!asset->Read(reader, text)) return reader.ToError();
    return asset;
}

// Fills the asset in place. "maps" must be present, though it may be an empty array, while
// "controlSchemes" may be absent or null.
bool InputActionAsset::Read(JsonReader& reader, std::string_view text) {
    Json doc;
    if (!reader.Parse(text, doc, JsonComments::REFUSED)) return false;
    if (!doc.is_object()) return reader.Fail("the document must be an object");
    if (!ReadString(reader, doc, "name", assetName)) return false;

    const auto mapList = doc.find("maps");
    if (mapList == doc.end() || !mapList->is_array()) return reader.FailAt("maps", "expected an array");
    {
        Scope at(reader, "maps");
        for (std::size_t mi = 0; mi < mapList->size(); ++mi) {
            Scope element(reader, mi);
            if (!ReadMap(reader, (*mapList)[mi])) return false;
        }
    }

    const auto schemeList = doc.find("controlSchemes");
    if (schemeList == doc.end() || schemeList->is_null()) return true;
    Scope at(reader, "controlSchemes");
    if (!reader.Array(*schemeList)) return false;
    for (std::size_t i = 0; i < schemeList->size(); ++i) {
        Scope element(reader, i);
        if (!(*schemeList)[i].is_object()) return reader.Fail("expected an object");
        std::string schemeName;
        if (!ReadString(reader, (*schemeList)[i], "name", schemeName, true)) return false;
        schemes.push_back(schemeName);
    }
    return true;
}

// Builds the map in a local pointer and adds it to the asset only at the very end, so a failure on
// the way destroys it and `maps` holds only fully read ones.
bool InputActionAsset::ReadMap(JsonReader& reader, const Json& jm) {
    if (!jm.is_object()) return reader.Fail("expected an object");
    std::unique_ptr<InputActionMap> map(new InputActionMap());
    map->owner = this;
    if (!ReadString(reader, jm, "name", map->mapName, true) || !ReadString(reader, jm, "id", map->mapId))
        return false;
    // Map names are compared without regard to case, so "Player" and "player" clash. Only maps
    // read earlier are searched.
    if (FindActionMap(map->mapName)) return reader.FailAt("name", "a second map \"" + map->mapName + "\"");

    const auto actions = jm.find("actions");
    if (actions == jm.end() || !actions->is_array()) return reader.FailAt("actions", "expected an array");
    {
        Scope at(reader, "actions");
        if (!ReadActions(reader, *actions, *map)) return false;
    }
    // Gives each action an empty list of group indices. It has to follow ReadActions, which fixes
    // the number of actions, and precede the binding loop, which indexes into it.
    map->groupsOfAction.resize(map->actionList.size());

    const auto bindings = jm.find("bindings");
    // A missing "bindings" gives a map without bindings, but an explicit null is refused, unlike
    // null in the optional string fields.
    if (bindings != jm.end() && !bindings->is_array()) return reader.FailAt("bindings", "expected an array");
    const std::size_t bindingCount = bindings == jm.end() ? 0 : bindings->size();
    Scope at(reader, "bindings");
    // Kept as an index because `groups` grows during the loop, and growth may move its elements
    // and leave a pointer dangling.
    int openComposite = -1;  // group index of the composite whose parts may follow
    for (std::size_t bi = 0; bi < bindingCount; ++bi) {
        Scope element(reader, bi);
        const Json& jb = (*bindings)[bi];
        if (!jb.is_object()) return reader.Fail("expected an object");
        InputBinding b;
        if (!ReadString(reader, jb, "name", b.name) || !ReadString(reader, jb, "id", b.id) ||
            !ReadString(reader, jb, "path", b.path, true) ||
            !ReadString(reader, jb, "interactions", b.interactions) ||
            !ReadString(reader, jb, "processors", b.processors) ||
            !ReadString(reader, jb, "groups", b.groups) || !ReadString(reader, jb, "action", b.action) ||
            !ReadBool(reader, jb, "isComposite", b.isComposite) ||
            !ReadBool(reader, jb, "isPartOfComposite", b.isPartOfComposite))
            return false;
        if (!b.interactions.empty())
            return reader.FailAt("interactions", "interactions belong on the action, not on a binding");
        // Every binding enters `bindingList`, but composite parts get no group of their own, so
        // the two numberings drift apart. A composite, its two parts and then a plain binding make
        // four bindings and two groups; the plain one has binding index 3 and group index 1.
        const int bindingIndex = static_cast<int>(map->bindingList.size());
        map->bindingList.push_back(b);

        InputAction* action = b.action.empty() ? nullptr : map->FindAction(b.action);
        if (!b.action.empty() && !action)
            return reader.FailAt("action", "no action \"" + b.action + "\" in the map");
        // Turns the pointer into a position in `actionList`; -1 stands for a binding that names no
        // action.
        const int actionIndex =
            action ? static_cast<int>(std::find_if(map->actionList.begin(), map->actionList.end(),
                                                   [&](const auto& a) { return a.get() == action; }) -
                                      map->actionList.begin())
                   : -1;

        // A part joins the group of the nearest composite before it and skips the group creation
        // below. `openComposite` stays set, so further parts can follow.
        if (b.isPartOfComposite) {
            if (openComposite < 0) return reader.Fail("a composite part without a composite before it");
            InputActionMap::Group& g = map->groups[static_cast<std::size_t>(openComposite)];
            const std::string side = Lower(b.name);
            if (side != "negative" && side != "positive")
                return reader.FailAt("name",
                                     "a 1DAxis part is \"negative\" or \"positive\", not \"" + b.name + "\"");
            auto path = ControlPath::Parse(b.path);
            if (!path) return reader.FailAt("path", path.ErrorText());
            // The number after the path records the side: -1 for negative, 1 for positive. Plain
            // bindings store 0 there.
            g.parts.push_back({bindingIndex, path.Value(), side == "negative" ? -1 : 1, {}});
            continue;
        }

        InputActionMap::Group g;
        g.action = actionIndex;
        g.binding = bindingIndex;
        auto processors = InputProcessor::ParseList(b.processors);
        if (!processors) return reader.FailAt("processors", processors.ErrorText());
        g.processors = std::move(processors).Value();
        if (b.isComposite) {
            // The path of a composite names its type, in exactly this spelling, and is not parsed
            // as a control path. Its group starts without parts and receives them from the
            // bindings that follow.
            if (b.path != "1DAxis") return reader.FailAt("path", "unsupported composite \"" + b.path + "\"");
            g.composite = true;
        } else {
            auto path = ControlPath::Parse(b.path);
            if (!path) return reader.FailAt("path", path.ErrorText());
            g.parts.push_back({bindingIndex, path.Value(), 0, {}});
        }
        // `groups.size()` is the index `g` is about to take, so this and the registration below
        // must run before the push. A plain binding resets the value to -1, so a part placed after
        // it is an error.
        openComposite = b.isComposite ? static_cast<int>(map->groups.size()) : -1;
        // A binding without an action still gets a group, but no action's list refers to it.
        if (actionIndex >= 0)
            map->groupsOfAction[static_cast<std::size_t>(actionIndex)].push_back(
                static_cast<int>(map->groups.size()));
        map->groups.push_back(std::move(g));
    }
    maps.push_back(std::move(map));
    return true;
}

InputActionAsset::~InputActionAsset() = default;

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool failIfMissing) const {
    // The first map that fits by name or id wins. Ids are compared exactly, and an empty id is
    // skipped so that an empty query cannot match a map through its lack of one.
    for (const auto& m : maps)
        if (Lower(m->name()) == Lower(nameOrId) || (!m->id().empty() && m->id() == nameOrId)) return m.get();
    if (failIfMissing)
        Log::Error("Input actions \"" + assetName + "\": no action map \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

// Splits at the first slash: "Player/Fire" looks for "Fire" in map "Player" only, with no fallback
// to other maps. Without a slash the maps are tried in order. The inner lookups stay silent, so a
// miss logs at most the one error below.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool failIfMissing) const {
    const std::size_t slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* a = map->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (const auto& m : maps)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (failIfMissing)
        Log::Error("Input actions \"" + assetName + "\": no action \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

// Compares addresses and does not dereference the argument.
bool InputActionAsset::Contains(const InputAction* action) const {
    if (!action) return false;
    for (const auto& m : maps)
        for (const auto& a : m->actions())
            if (a.get() == action) return true;
    return false;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> all;
    for (const auto& m : maps)
        for (const auto& a : m->actions()) all.push_back(a.get());
    return all;
}

// Returns copies, so changing them leaves the maps as they are.
std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> all;
    for (const auto& m : maps) all.insert(all.end(), m->bindings().begin(), m->bindings().end());
    return all;
}

// `index` runs on across maps: with three bindings in the first map, a match on the first binding
// of the second returns 3. The action is looked up in the binding's own map, since another map may
// use the same action name. A null `action` can accompany a valid index, so test the return value
// to see whether anything matched.
int InputActionAsset::FindBinding(const InputBinding& bindingMask, InputAction*& action) const {
    int index = 0;
    for (const auto& m : maps) {
        for (const InputBinding& b : m->bindings()) {
            if (b.Matches(bindingMask)) {
                action = b.action.empty() ? nullptr : m->FindAction(b.action);
                return index;
            }
            ++index;
        }
    }
    action = nullptr;
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& m : maps) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps) m->Disable();
}

bool InputActionAsset::enabled() const {
    // std::all_of is true for an empty range, so the first test makes an asset without maps count
    // as not enabled.
    return !maps.empty() && std::all_of(maps.begin(), maps.end(), [](const auto& m) { return m->enabled(); });
}

// The counter goes up even when the new mask equals the old one, and code holding an earlier
// ConfigGeneration() value can tell by comparison that its view is out of date.
void InputActionAsset::SetBindingMask(std::optional<InputBinding> value) {
    mask = std::move(value);
    ++configGeneration;
}

// Passing nullopt lifts the restriction; an empty list is stored as a distinct value.
void InputActionAsset::SetDevices(std::optional<std::vector<int>> value) {
    deviceFilter = std::move(value);
    ++configGeneration;
}

}  // namespace engine
