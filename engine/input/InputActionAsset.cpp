#include "engine/input/InputActionAsset.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

/// Reads an optional string field; a present field of another type is an error.
Status ReadString(const Json& object, const char* key, const std::string& where, std::string& out,
                  bool required = false) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required) return Error{where + "." + key + ": missing"};
        return {};
    }
    if (!it->is_string()) return Error{where + "." + key + ": expected a string"};
    out = it->get<std::string>();
    if (required && out.empty()) return Error{where + "." + key + ": must not be empty"};
    return {};
}

Status ReadBool(const Json& object, const char* key, const std::string& where, bool& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_boolean()) return Error{where + "." + key + ": expected true or false"};
    out = it->get<bool>();
    return {};
}

}  // namespace

bool InputBinding::Matches(const InputBinding& m) const {
    if (!m.path.empty() && Lower(m.path) != Lower(path)) return false;
    if (!m.name.empty() && m.name != name) return false;
    if (!m.id.empty() && m.id != id) return false;
    if (!m.action.empty() && m.action != action) return false;
    if (!m.groups.empty()) {
        bool found = false;
        std::string_view rest = groups;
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
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return Error{"input actions: the text is not valid JSON"};
    if (!doc.is_object()) return Error{"input actions: the document must be an object"};

    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    if (Status s = ReadString(doc, "name", "input actions", asset->assetName); !s)
        return Error{s.ErrorText()};

    const auto maps = doc.find("maps");
    if (maps == doc.end() || !maps->is_array()) return Error{"input actions.maps: expected an array"};
    for (std::size_t mi = 0; mi < maps->size(); ++mi) {
        const Json& jm = (*maps)[mi];
        const std::string where = "input actions.maps[" + std::to_string(mi) + "]";
        if (!jm.is_object()) return Error{where + ": expected an object"};
        std::unique_ptr<InputActionMap> map(new InputActionMap());
        map->owner = asset.get();
        if (Status s = ReadString(jm, "name", where, map->mapName, true); !s) return Error{s.ErrorText()};
        if (Status s = ReadString(jm, "id", where, map->mapId); !s) return Error{s.ErrorText()};
        if (asset->FindActionMap(map->mapName))
            return Error{where + ".name: a second map \"" + map->mapName + "\""};

        const auto actions = jm.find("actions");
        if (actions == jm.end() || !actions->is_array()) return Error{where + ".actions: expected an array"};
        for (std::size_t ai = 0; ai < actions->size(); ++ai) {
            const Json& ja = (*actions)[ai];
            const std::string at = where + ".actions[" + std::to_string(ai) + "]";
            if (!ja.is_object()) return Error{at + ": expected an object"};
            auto action = std::make_unique<InputAction>();
            action->map = map.get();
            std::string type;
            for (Status s :
                 {ReadString(ja, "name", at, action->actionName, true),
                  ReadString(ja, "id", at, action->actionId), ReadString(ja, "type", at, type, true),
                  ReadString(ja, "expectedControlType", at, action->controlType),
                  ReadString(ja, "processors", at, action->processorText),
                  ReadString(ja, "interactions", at, action->interactionText),
                  ReadBool(ja, "initialStateCheck", at, action->initialCheck)})
                if (!s) return Error{s.ErrorText()};
            if (map->FindAction(action->actionName))
                return Error{at + ".name: a second action \"" + action->actionName + "\""};
            if (type == "Button")
                action->actionType = InputActionType::BUTTON;
            else if (type == "Value")
                action->actionType = InputActionType::VALUE;
            else
                return Error{at + ".type: expected \"Button\" or \"Value\", not \"" + type + "\""};
            const std::string& ct = action->controlType;
            if (!ct.empty() && ct != "Button" && ct != "Axis" && ct != "Vector2")
                return Error{at +
                             ".expectedControlType: expected \"Button\", \"Axis\" or \"Vector2\", not \"" +
                             ct + "\""};
            action->vectorValue = ct == "Vector2";
            auto processors = InputProcessor::ParseList(action->processorText);
            if (!processors) return Error{at + ".processors: " + processors.ErrorText()};
            action->processorList = std::move(processors).Value();
            auto interaction = InputInteraction::Parse(action->interactionText);
            if (!interaction) return Error{at + ".interactions: " + interaction.ErrorText()};
            action->interaction = interaction.Value();
            map->actionList.push_back(std::move(action));
        }
        map->groupsOfAction.resize(map->actionList.size());

        const auto bindings = jm.find("bindings");
        if (bindings != jm.end() && !bindings->is_array())
            return Error{where + ".bindings: expected an array"};
        const std::size_t bindingCount = bindings == jm.end() ? 0 : bindings->size();
        int openComposite = -1;  // group index of the composite whose parts may follow
        for (std::size_t bi = 0; bi < bindingCount; ++bi) {
            const Json& jb = (*bindings)[bi];
            const std::string at = where + ".bindings[" + std::to_string(bi) + "]";
            if (!jb.is_object()) return Error{at + ": expected an object"};
            InputBinding b;
            for (Status s :
                 {ReadString(jb, "name", at, b.name), ReadString(jb, "id", at, b.id),
                  ReadString(jb, "path", at, b.path, true),
                  ReadString(jb, "interactions", at, b.interactions),
                  ReadString(jb, "processors", at, b.processors), ReadString(jb, "groups", at, b.groups),
                  ReadString(jb, "action", at, b.action), ReadBool(jb, "isComposite", at, b.isComposite),
                  ReadBool(jb, "isPartOfComposite", at, b.isPartOfComposite)})
                if (!s) return Error{s.ErrorText()};
            if (!b.interactions.empty())
                return Error{at + ".interactions: interactions belong on the action, not on a binding"};
            const int bindingIndex = static_cast<int>(map->bindingList.size());
            map->bindingList.push_back(b);

            InputAction* action = b.action.empty() ? nullptr : map->FindAction(b.action);
            if (!b.action.empty() && !action)
                return Error{at + ".action: no action \"" + b.action + "\" in the map"};
            const int actionIndex =
                action ? static_cast<int>(std::find_if(map->actionList.begin(), map->actionList.end(),
                                                       [&](const auto& a) { return a.get() == action; }) -
                                          map->actionList.begin())
                       : -1;

            if (b.isPartOfComposite) {
                if (openComposite < 0) return Error{at + ": a composite part without a composite before it"};
                InputActionMap::Group& g = map->groups[static_cast<std::size_t>(openComposite)];
                const std::string side = Lower(b.name);
                if (side != "negative" && side != "positive")
                    return Error{at + ".name: a 1DAxis part is \"negative\" or \"positive\", not \"" +
                                 b.name + "\""};
                auto path = ControlPath::Parse(b.path);
                if (!path) return Error{at + ".path: " + path.ErrorText()};
                g.parts.push_back({bindingIndex, path.Value(), side == "negative" ? -1 : 1, {}});
                continue;
            }

            InputActionMap::Group g;
            g.action = actionIndex;
            g.binding = bindingIndex;
            auto processors = InputProcessor::ParseList(b.processors);
            if (!processors) return Error{at + ".processors: " + processors.ErrorText()};
            g.processors = std::move(processors).Value();
            if (b.isComposite) {
                if (b.path != "1DAxis") return Error{at + ".path: unsupported composite \"" + b.path + "\""};
                g.composite = true;
            } else {
                auto path = ControlPath::Parse(b.path);
                if (!path) return Error{at + ".path: " + path.ErrorText()};
                g.parts.push_back({bindingIndex, path.Value(), 0, {}});
            }
            openComposite = b.isComposite ? static_cast<int>(map->groups.size()) : -1;
            if (actionIndex >= 0)
                map->groupsOfAction[static_cast<std::size_t>(actionIndex)].push_back(
                    static_cast<int>(map->groups.size()));
            map->groups.push_back(std::move(g));
        }
        asset->maps.push_back(std::move(map));
    }

    const auto schemes = doc.find("controlSchemes");
    if (schemes != doc.end() && !schemes->is_null()) {
        if (!schemes->is_array()) return Error{"input actions.controlSchemes: expected an array"};
        for (std::size_t i = 0; i < schemes->size(); ++i) {
            const std::string at = "input actions.controlSchemes[" + std::to_string(i) + "]";
            if (!(*schemes)[i].is_object()) return Error{at + ": expected an object"};
            std::string schemeName;
            if (Status s = ReadString((*schemes)[i], "name", at, schemeName, true); !s)
                return Error{s.ErrorText()};
            asset->schemes.push_back(schemeName);
        }
    }
    return asset;
}

InputActionAsset::~InputActionAsset() = default;

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool failIfMissing) const {
    for (const auto& m : maps)
        if (Lower(m->name()) == Lower(nameOrId) || (!m->id().empty() && m->id() == nameOrId)) return m.get();
    if (failIfMissing)
        Log::Error("Input actions \"" + assetName + "\": no action map \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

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

std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> all;
    for (const auto& m : maps) all.insert(all.end(), m->bindings().begin(), m->bindings().end());
    return all;
}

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
    return !maps.empty() && std::all_of(maps.begin(), maps.end(), [](const auto& m) { return m->enabled(); });
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> value) {
    mask = std::move(value);
    ++configGeneration;
}

void InputActionAsset::SetDevices(std::optional<std::vector<int>> value) {
    deviceFilter = std::move(value);
    ++configGeneration;
}

}  // namespace engine
