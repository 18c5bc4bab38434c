#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/AnimationJson.h"

namespace engine {

using animjson::Join;
using animjson::Json;

// Builds a controller from its JSON, one section at a time; the controller is handed out
// only when every section passed, so a bad file never yields half a controller.
class AnimatorControllerReader {
public:
    AnimatorControllerReader(std::string_view fileName, const AnimationClipLoader& loadClip)
        : reader(fileName), loadClip(loadClip) {}

    Result<std::shared_ptr<const AnimatorController>> Read(std::string_view text) {
        auto json = reader.Parse(text);
        if (!json) return Error{json.ErrorText()};
        const Json& root = json.Value();
        HORDA_ANIM_TRY(reader.Object(root, "", {"parameters", "layers"}));
        HORDA_ANIM_TRY(ReadParameters(root));
        if (!root.contains("layers")) return reader.Fail("/layers", "missing");
        const Json& layers = root["layers"];
        HORDA_ANIM_TRY(reader.Array(layers, "/layers"));
        if (layers.empty()) return reader.Fail("/layers", "a controller needs one layer");
        if (layers.size() > 1) return reader.Fail("/layers/1", "only one layer is supported");
        HORDA_ANIM_TRY(ReadLayer(layers[0], "/layers/0"));
        BindTargets();
        return std::shared_ptr<const AnimatorController>(std::move(controller));
    }

private:
    Status ReadParameters(const Json& root) {
        if (!root.contains("parameters")) return {};
        const Json& list = root["parameters"];
        HORDA_ANIM_TRY(reader.Array(list, "/parameters"));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Join("/parameters", i);
            const Json& p = list[i];
            HORDA_ANIM_TRY(reader.Object(p, path, {"name", "type", "default"}));
            AnimatorParameter param;
            HORDA_ANIM_TRY(reader.Name(p, "name", path, param.name));
            std::string type;
            HORDA_ANIM_TRY(reader.Name(p, "type", path, type));
            if (type == "Float") {
                param.type = AnimatorParameterType::FLOAT;
                HORDA_ANIM_TRY(reader.Number(p, "default", path, param.defaultFloat));
            } else if (type == "Int") {
                param.type = AnimatorParameterType::INT;
                if (p.contains("default")) {
                    if (!p["default"].is_number_integer())
                        return reader.Fail(Join(path, "default"), "expected an integer");
                    param.defaultInt = p["default"].get<int>();
                }
            } else if (type == "Bool") {
                param.type = AnimatorParameterType::BOOL;
                HORDA_ANIM_TRY(reader.Bool(p, "default", path, param.defaultBool));
            } else if (type == "Trigger") {
                param.type = AnimatorParameterType::TRIGGER;
                if (p.contains("default"))
                    return reader.Fail(Join(path, "default"), "a trigger always starts cleared");
            } else {
                return reader.Fail(Join(path, "type"), "expected Float, Int, Bool or Trigger");
            }
            const int index = static_cast<int>(controller->parameterList.size());
            if (!controller->parameterIndex.emplace(param.name, index).second)
                return reader.Fail(Join(path, "name"), "parameter \"" + param.name + "\" is declared twice");
            controller->parameterList.push_back(std::move(param));
        }
        return {};
    }

    Status ReadLayer(const Json& layer, const std::string& path) {
        HORDA_ANIM_TRY(reader.Object(layer, path, {"name", "defaultState", "states", "anyStateTransitions"}));
        std::string ignoredName;
        HORDA_ANIM_TRY(reader.String(layer, "name", path, ignoredName));
        const std::string statesPath = Join(path, "states");
        if (!layer.contains("states")) return reader.Fail(statesPath, "missing");
        const Json& states = layer["states"];
        HORDA_ANIM_TRY(reader.Array(states, statesPath));
        if (states.empty()) return reader.Fail(statesPath, "a layer needs at least one state");

        // Names first, so transitions may lead to states listed after them.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string statePath = Join(statesPath, i);
            HORDA_ANIM_TRY(
                reader.Object(states[i], statePath, {"name", "clip", "speed", "loop", "transitions"}));
            AnimatorState state;
            HORDA_ANIM_TRY(reader.Name(states[i], "name", statePath, state.name));
            if (!controller->stateIndex.emplace(state.name, static_cast<int>(i)).second)
                return reader.Fail(Join(statePath, "name"), "state \"" + state.name + "\" is declared twice");
            controller->stateList.push_back(std::move(state));
        }
        for (std::size_t i = 0; i < states.size(); ++i)
            HORDA_ANIM_TRY(ReadState(states[i], Join(statesPath, i), controller->stateList[i]));

        if (layer.contains("defaultState")) {
            std::string name;
            HORDA_ANIM_TRY(reader.Name(layer, "defaultState", path, name));
            controller->defaultStateIndex = controller->FindState(name);
            if (controller->defaultStateIndex < 0)
                return reader.Fail(Join(path, "defaultState"), "no state named \"" + name + "\"");
        }
        if (layer.contains("anyStateTransitions"))
            HORDA_ANIM_TRY(ReadTransitions(layer["anyStateTransitions"], Join(path, "anyStateTransitions"),
                                           true, controller->anyTransitions));
        return {};
    }

    Status ReadState(const Json& value, const std::string& path, AnimatorState& state) {
        HORDA_ANIM_TRY(reader.Number(value, "speed", path, state.speed));
        if (!std::isfinite(state.speed)) return reader.Fail(Join(path, "speed"), "must be a finite number");
        if (value.contains("clip")) {
            HORDA_ANIM_TRY(ReadStateClip(value["clip"], Join(path, "clip"), state));
            state.loop = controller->clipList[state.clip].clip->loop;
        }
        HORDA_ANIM_TRY(reader.Bool(value, "loop", path, state.loop));
        if (value.contains("transitions"))
            HORDA_ANIM_TRY(
                ReadTransitions(value["transitions"], Join(path, "transitions"), false, state.transitions));
        return {};
    }

    Status ReadStateClip(const Json& value, const std::string& path, AnimatorState& state) {
        if (value.is_object()) {
            auto clip = reader.Clip(value, path);
            if (!clip) return Error{clip.ErrorText()};
            state.clip = AddClip(std::move(clip).Value());
            return {};
        }
        if (!value.is_string()) return reader.Fail(path, "expected a clip path or an inline clip");
        const std::string name = value.get<std::string>();
        if (name.empty()) return reader.Fail(path, "must not be empty");
        for (std::size_t i = 0; i < clipPaths.size(); ++i)
            if (clipPaths[i] == name) {
                state.clip = static_cast<int>(i);
                return {};
            }
        if (!loadClip) return reader.Fail(path, "no loader for clip \"" + name + "\"");
        auto clip = loadClip(name);
        if (!clip) return reader.Fail(path, clip.ErrorText());
        state.clip = AddClip(std::move(clip).Value(), name);
        return {};
    }

    int AddClip(std::shared_ptr<const AnimationClip> clip, std::string path = {}) {
        controller->clipList.push_back({std::move(clip), {}});
        clipPaths.push_back(std::move(path));  // inline clips have no path and are never shared
        return static_cast<int>(controller->clipList.size()) - 1;
    }

    Status ReadTransitions(const Json& list, const std::string& path, bool fromAnyState,
                           std::vector<AnimatorTransition>& out) {
        HORDA_ANIM_TRY(reader.Array(list, path));
        for (std::size_t i = 0; i < list.size(); ++i) {
            AnimatorTransition transition;
            HORDA_ANIM_TRY(ReadTransition(list[i], Join(path, i), fromAnyState, transition));
            out.push_back(std::move(transition));
        }
        return {};
    }

    Status ReadTransition(const Json& value, const std::string& path, bool fromAnyState,
                          AnimatorTransition& out) {
        if (fromAnyState)
            HORDA_ANIM_TRY(reader.Object(value, path,
                                         {"to", "conditions", "hasExitTime", "exitTime", "duration",
                                          "fixedDuration", "offset", "canTransitionToSelf"}));
        else
            HORDA_ANIM_TRY(reader.Object(
                value, path,
                {"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset"}));
        std::string to;
        HORDA_ANIM_TRY(reader.Name(value, "to", path, to));
        out.destination = controller->FindState(to);
        if (out.destination < 0) return reader.Fail(Join(path, "to"), "no state named \"" + to + "\"");
        HORDA_ANIM_TRY(reader.Bool(value, "hasExitTime", path, out.hasExitTime));
        HORDA_ANIM_TRY(reader.Number(value, "exitTime", path, out.exitTime));
        HORDA_ANIM_TRY(reader.Number(value, "duration", path, out.duration));
        HORDA_ANIM_TRY(reader.Bool(value, "fixedDuration", path, out.fixedDuration));
        HORDA_ANIM_TRY(reader.Number(value, "offset", path, out.offset));
        HORDA_ANIM_TRY(reader.Bool(value, "canTransitionToSelf", path, out.canTransitionToSelf));
        if (out.exitTime < 0.0f) return reader.Fail(Join(path, "exitTime"), "must be 0 or more");
        if (out.duration < 0.0f) return reader.Fail(Join(path, "duration"), "must be 0 or more");
        if (out.offset < 0.0f || out.offset > 1.0f)
            return reader.Fail(Join(path, "offset"), "must lie within 0 to 1");

        if (value.contains("conditions")) {
            const std::string listPath = Join(path, "conditions");
            const Json& list = value["conditions"];
            HORDA_ANIM_TRY(reader.Array(list, listPath));
            for (std::size_t i = 0; i < list.size(); ++i) {
                AnimatorCondition condition;
                HORDA_ANIM_TRY(ReadCondition(list[i], Join(listPath, i), condition));
                out.conditions.push_back(condition);
            }
        }
        if (out.conditions.empty() && !out.hasExitTime)
            return reader.Fail(path, "a transition needs a condition or an exit time");
        return {};
    }

    Status ReadCondition(const Json& value, const std::string& path, AnimatorCondition& out) {
        HORDA_ANIM_TRY(reader.Object(value, path, {"parameter", "mode", "threshold"}));
        std::string name;
        std::string mode;
        HORDA_ANIM_TRY(reader.Name(value, "parameter", path, name));
        HORDA_ANIM_TRY(reader.Name(value, "mode", path, mode));
        HORDA_ANIM_TRY(reader.Number(value, "threshold", path, out.threshold));
        out.parameter = controller->FindParameter(name);
        if (out.parameter < 0)
            return reader.Fail(Join(path, "parameter"), "no parameter named \"" + name + "\"");
        const AnimatorParameterType type = controller->parameterList[out.parameter].type;
        const bool flag = type == AnimatorParameterType::BOOL || type == AnimatorParameterType::TRIGGER;

        struct ModeName {
            std::string_view name;
            AnimatorConditionMode mode;
            bool forFlags;
        };
        static constexpr ModeName MODES[] = {
            {"If", AnimatorConditionMode::IF, true},
            {"IfNot", AnimatorConditionMode::IF_NOT, true},
            {"Greater", AnimatorConditionMode::GREATER, false},
            {"Less", AnimatorConditionMode::LESS, false},
            {"Equals", AnimatorConditionMode::EQUALS, false},
            {"NotEqual", AnimatorConditionMode::NOT_EQUAL, false},
        };
        for (const ModeName& m : MODES) {
            if (m.name != mode) continue;
            if (m.forFlags != flag)
                return reader.Fail(Join(path, "mode"),
                                   mode + (flag ? " cannot test a bool or trigger parameter"
                                                : " cannot test a float or int parameter"));
            out.mode = m.mode;
            return {};
        }
        return reader.Fail(Join(path, "mode"), "expected If, IfNot, Greater, Less, Equals or NotEqual");
    }

    void BindTargets() {
        for (auto& binding : controller->clipList) {
            for (const AnimationTrack& track : binding.clip->tracks) {
                int index = -1;
                for (std::size_t i = 0; i < controller->paths.size() && index < 0; ++i)
                    if (controller->paths[i] == track.path) index = static_cast<int>(i);
                if (index < 0) {
                    index = static_cast<int>(controller->paths.size());
                    controller->paths.push_back(track.path);
                }
                binding.trackTargets.push_back(index);
            }
        }
    }

    animjson::Reader reader;
    const AnimationClipLoader& loadClip;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    std::vector<std::string> clipPaths;  // per clip binding; "" for inline clips
};

Result<std::shared_ptr<const AnimatorController>> AnimatorController::Parse(
    std::string_view jsonText, std::string_view fileName, const AnimationClipLoader& loadClip) {
    return AnimatorControllerReader(fileName, loadClip).Read(jsonText);
}

float AnimatorController::ClipLength(int state) const {
    if (state < 0 || state >= static_cast<int>(stateList.size())) return 1.0f;
    const int clip = stateList[state].clip;
    return clip < 0 ? 1.0f : clipList[clip].clip->length;
}

}  // namespace engine
