/*
 * Turns a controller's JSON text into a shared, read-only AnimatorController. Parse creates a
 * reader for a single use, which reads the parameters, then the one layer with its states and
 * transitions, and finally maps clip tracks to target paths. Names are resolved to indices on the
 * way, so the order matters: parameters before conditions, and all state names before any
 * transition. Each step returns false on failure, which ends the reading and makes Read return the
 * reader's error. ClipLength serves the finished controller during playback.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/AnimationJson.h"
#include "engine/reflect/Json.h"

namespace engine {

using Scope = JsonReader::Scope;

// Builds a controller from its JSON, one section at a time; the controller is handed out
// only when every section passed, so a bad file never yields half a controller.
class AnimatorControllerReader {
public:
    // The loader is held by reference, so it must outlive the reader; Parse ensures this by
    // finishing with the reader within one expression.
    AnimatorControllerReader(std::string_view fileName, const AnimationClipLoader& loadClip)
        : reader(std::string(fileName)), loadClip(loadClip) {}

    // Works once per reader, because success moves the controller out. The targets are bound after
    // the whole document has been read, when the clip list is complete.
    Result<std::shared_ptr<const AnimatorController>> Read(std::string_view text) {
        Json root;
        if (!reader.Parse(text, root, JsonComments::REFUSED) || !ReadRoot(root)) return reader.ToError();
        BindTargets();
        return std::shared_ptr<const AnimatorController>(std::move(controller));
    }

private:
    bool ReadRoot(const Json& root) {
        // Parameters are read before the layer, since the conditions inside it look them up by
        // name.
        if (!reader.Object(root, {"parameters", "layers"}) || !ReadParameters(root)) return false;
        if (!root.contains("layers")) return reader.FailAt("layers", "missing");
        Scope at(reader, "layers");
        const Json& layers = root["layers"];
        if (!reader.Array(layers)) return false;
        if (layers.empty()) return reader.Fail("a controller needs one layer");
        // The error is placed on index 1, the first layer that is too many.
        if (layers.size() > 1) return reader.FailAt(1, "only one layer is supported");
        Scope first(reader, std::size_t{0});
        return ReadLayer(layers[0]);
    }

    bool ReadParameters(const Json& root) {
        // Without parameters the controller is still valid, but no condition can then resolve, so
        // each of its transitions needs an exit time.
        if (!root.contains("parameters")) return true;
        Scope at(reader, "parameters");
        const Json& list = root["parameters"];
        if (!reader.Array(list)) return false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Scope element(reader, i);
            if (!ReadParameter(list[i])) return false;
        }
        return true;
    }

    // The type is read before the default because it decides which kind of value the default must
    // be and which field receives it.
    bool ReadParameter(const Json& p) {
        if (!reader.Object(p, {"name", "type", "default"})) return false;
        AnimatorParameter param;
        std::string type;
        if (!reader.Name(p, "name", param.name) || !reader.Name(p, "type", type)) return false;
        if (type == "Float") {
            param.type = AnimatorParameterType::FLOAT;
            if (!reader.Number(p, "default", param.defaultFloat)) return false;
        } else if (type == "Int") {
            param.type = AnimatorParameterType::INT;
            if (!reader.Integer(p, "default", param.defaultInt)) return false;
        } else if (type == "Bool") {
            param.type = AnimatorParameterType::BOOL;
            if (!reader.Bool(p, "default", param.defaultBool)) return false;
        } else if (type == "Trigger") {
            param.type = AnimatorParameterType::TRIGGER;
            if (p.contains("default")) return reader.FailAt("default", "a trigger always starts cleared");
        } else {
            return reader.FailAt("type", "expected Float, Int, Bool or Trigger");
        }
        // The index is the list size before the push, so name map and list agree: the third
        // parameter gets 2. emplace refuses a name already present, which is how a duplicate is
        // found.
        const int index = static_cast<int>(controller->parameterList.size());
        if (!controller->parameterIndex.emplace(param.name, index).second)
            return reader.FailAt("name", "parameter \"" + param.name + "\" is declared twice");
        controller->parameterList.push_back(std::move(param));
        return true;
    }

    bool ReadLayer(const Json& layer) {
        if (!reader.Object(layer, {"name", "defaultState", "states", "anyStateTransitions"})) return false;
        // The layer's name must be a string if given, but nothing keeps it.
        std::string ignoredName;
        if (!reader.String(layer, "name", ignoredName)) return false;
        if (!layer.contains("states")) return reader.FailAt("states", "missing");
        {
            // The enclosing block ends this scope before the layer's other keys are read.
            Scope at(reader, "states");
            const Json& states = layer["states"];
            if (!reader.Array(states)) return false;
            if (states.empty()) return reader.Fail("a layer needs at least one state");

            // Names first, so transitions may lead to states listed after them.
            for (std::size_t i = 0; i < states.size(); ++i) {
                Scope element(reader, i);
                if (!reader.Object(states[i], {"name", "clip", "speed", "loop", "transitions"})) return false;
                AnimatorState state;
                if (!reader.Name(states[i], "name", state.name)) return false;
                // A state's index is its position in the file. As a duplicate ends the reading,
                // `stateList[i]` and `states[i]` describe the same state in the second loop.
                if (!controller->stateIndex.emplace(state.name, static_cast<int>(i)).second)
                    return reader.FailAt("name", "state \"" + state.name + "\" is declared twice");
                controller->stateList.push_back(std::move(state));
            }
            // The list no longer grows here, so the reference handed to ReadState stays valid
            // while the state's transitions look up others.
            for (std::size_t i = 0; i < states.size(); ++i) {
                Scope element(reader, i);
                if (!ReadState(states[i], controller->stateList[i])) return false;
            }
        }
        if (layer.contains("defaultState")) {
            std::string name;
            if (!reader.Name(layer, "defaultState", name)) return false;
            // Looked up after the states were read; before that, no name would be found. Without
            // the key, the index keeps its initial value.
            controller->defaultStateIndex = controller->FindState(name);
            if (controller->defaultStateIndex < 0)
                return reader.FailAt("defaultState", "no state named \"" + json::Clip(name) + "\"");
        }
        if (layer.contains("anyStateTransitions")) {
            Scope at(reader, "anyStateTransitions");
            // Read last in the layer, when all destinations are known. These are the transitions
            // Animator tests ahead of the state's own.
            if (!ReadTransitions(layer["anyStateTransitions"], true, controller->anyTransitions))
                return false;
        }
        return true;
    }

    // Fills in a state whose name and keys the first loop has already checked. A negative speed is
    // accepted and plays backward; 0 holds the state still.
    bool ReadState(const Json& value, AnimatorState& state) {
        if (!reader.Number(value, "speed", state.speed)) return false;
        // Animator multiplies each time step by this speed, so an infinite value would ruin the
        // playback time for good.
        if (!std::isfinite(state.speed)) return reader.FailAt("speed", "must be a finite number");
        if (value.contains("clip")) {
            Scope at(reader, "clip");
            if (!ReadStateClip(value["clip"], state)) return false;
            // The clip's own loop flag goes in first, so that a `loop` key on the state can
            // override it. ReadStateClip has set `state.clip` by now, which makes the index valid.
            state.loop = controller->clipList[state.clip].clip->loop;
        }
        if (!reader.Bool(value, "loop", state.loop)) return false;
        if (value.contains("transitions")) {
            Scope at(reader, "transitions");
            if (!ReadTransitions(value["transitions"], false, state.transitions)) return false;
        }
        return true;
    }

    // Accepts an inline clip object or a path string. States that name the same path share one
    // entry: the second finds the first's index in `clipPaths`, and the loader is not called
    // again.
    bool ReadStateClip(const Json& value, AnimatorState& state) {
        if (value.is_object()) {
            auto clip = animjson::ReadClip(reader, value);
            if (!clip) return false;
            state.clip = AddClip(std::move(clip));
            return true;
        }
        if (!value.is_string()) return reader.Fail("expected a clip path or an inline clip");
        const std::string name = value.get<std::string>();
        // An empty path would also match the entry of an inline clip in the search below and pick
        // that clip by mistake.
        if (name.empty()) return reader.Fail("must not be empty");
        for (std::size_t i = 0; i < clipPaths.size(); ++i)
            if (clipPaths[i] == name) {
                state.clip = static_cast<int>(i);
                return true;
            }
        // A controller with only inline clips can be read without a loader; the first path that
        // needs one fails here.
        if (!loadClip) return reader.Fail("no loader for clip \"" + json::Clip(name) + "\"");
        auto clip = loadClip(name);
        if (!clip) return reader.Fail(clip.ErrorText());
        state.clip = AddClip(std::move(clip).Value(), name);
        return true;
    }

    // `clipList` and `clipPaths` grow together, so an index found in one is valid in the other.
    // `trackTargets` starts empty and is filled by BindTargets.
    int AddClip(std::shared_ptr<const AnimationClip> clip, std::string path = {}) {
        controller->clipList.push_back({std::move(clip), {}});
        clipPaths.push_back(std::move(path));  // inline clips have no path and are never shared
        return static_cast<int>(controller->clipList.size()) - 1;
    }

    bool ReadTransitions(const Json& list, bool fromAnyState, std::vector<AnimatorTransition>& out) {
        if (!reader.Array(list)) return false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Scope element(reader, i);
            AnimatorTransition transition;
            if (!ReadTransition(list[i], fromAnyState, transition)) return false;
            // File order is kept, as Animator takes the first transition that passes.
            out.push_back(std::move(transition));
        }
        return true;
    }

    bool ReadTransition(const Json& value, bool fromAnyState, AnimatorTransition& out) {
        // Only any-state transitions may carry canTransitionToSelf. Animator does not consult it
        // for a state's own transitions, so the key is left out of their list.
        const bool keysOk =
            fromAnyState ? reader.Object(value, {"to", "conditions", "hasExitTime", "exitTime", "duration",
                                                 "fixedDuration", "offset", "canTransitionToSelf"})
                         : reader.Object(value, {"to", "conditions", "hasExitTime", "exitTime", "duration",
                                                 "fixedDuration", "offset"});
        if (!keysOk) return false;
        std::string to;
        if (!reader.Name(value, "to", to)) return false;
        // Finds states listed later in the file too, because all names were registered before the
        // first transition was read.
        out.destination = controller->FindState(to);
        if (out.destination < 0) return reader.FailAt("to", "no state named \"" + json::Clip(to) + "\"");
        if (!reader.Bool(value, "hasExitTime", out.hasExitTime) ||
            !reader.Number(value, "exitTime", out.exitTime) ||
            !reader.Number(value, "duration", out.duration) ||
            !reader.Bool(value, "fixedDuration", out.fixedDuration) ||
            !reader.Number(value, "offset", out.offset) ||
            !reader.Bool(value, "canTransitionToSelf", out.canTransitionToSelf))
            return false;
        if (out.exitTime < 0.0f) return reader.FailAt("exitTime", "must be 0 or more");
        if (out.duration < 0.0f) return reader.FailAt("duration", "must be 0 or more");
        // The offset is a fraction of the destination's clip, so 1 means its end. Exit times have
        // no such upper limit: 2.5 waits for two and a half cycles.
        if (out.offset < 0.0f || out.offset > 1.0f) return reader.FailAt("offset", "must lie within 0 to 1");

        if (value.contains("conditions")) {
            Scope at(reader, "conditions");
            const Json& list = value["conditions"];
            if (!reader.Array(list)) return false;
            for (std::size_t i = 0; i < list.size(); ++i) {
                Scope element(reader, i);
                AnimatorCondition condition;
                if (!ReadCondition(list[i], condition)) return false;
                out.conditions.push_back(condition);
            }
        }
        // With neither, Passes would have nothing to refuse on and the state would be left at its
        // first test.
        if (out.conditions.empty() && !out.hasExitTime)
            return reader.Fail("a transition needs a condition or an exit time");
        return true;
    }

    // Resolves the parameter first, because its type decides which modes are allowed. A threshold
    // is read in every mode, though If and IfNot ignore it.
    bool ReadCondition(const Json& value, AnimatorCondition& out) {
        if (!reader.Object(value, {"parameter", "mode", "threshold"})) return false;
        std::string name;
        std::string mode;
        if (!reader.Name(value, "parameter", name) || !reader.Name(value, "mode", mode) ||
            !reader.Number(value, "threshold", out.threshold))
            return false;
        out.parameter = controller->FindParameter(name);
        if (out.parameter < 0)
            return reader.FailAt("parameter", "no parameter named \"" + json::Clip(name) + "\"");
        const AnimatorParameterType type = controller->parameterList[out.parameter].type;
        // Triggers count as bools here, since at run time both live in the slot's `flag`.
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
            // The row's kind must match the parameter's: "Greater" on a bool has forFlags false
            // against flag true and is refused, and so is "If" on a float. This keeps Animator
            // from comparing a number that was never set.
            if (m.forFlags != flag)
                return reader.FailAt("mode", mode + (flag ? " cannot test a bool or trigger parameter"
                                                          : " cannot test a float or int parameter"));
            out.mode = m.mode;
            return true;
        }
        return reader.FailAt("mode", "expected If, IfNot, Greater, Less, Equals or NotEqual");
    }

    // Merges the track paths of all clips into one list without duplicates. If one clip has tracks
    // for "Body" and "Arm" and another for "Arm", the list is Body, Arm and the clips get targets
    // 0, 1 and 1. A crossfade can then blend both clips entry by entry. It must run once only, as
    // it appends to `trackTargets`.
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

    JsonReader reader;
    const AnimationClipLoader& loadClip;
    // Writable only while it is being built; Read hands it out as const.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    std::vector<std::string> clipPaths;  // per clip binding; "" for inline clips
};

Result<std::shared_ptr<const AnimatorController>> AnimatorController::Parse(
    std::string_view jsonText, std::string_view fileName, const AnimationClipLoader& loadClip) {
    return AnimatorControllerReader(fileName, loadClip).Read(jsonText);
}

// A state without a clip counts as 1 second long, so its normalized time equals its playback time:
// at speed 1, an exit time of 2 is reached after 2 seconds. An index out of range also gives 1,
// which keeps callers that divide by the length away from zero.
float AnimatorController::ClipLength(int state) const {
    if (state < 0 || state >= static_cast<int>(stateList.size())) return 1.0f;
    const int clip = stateList[state].clip;
    return clip < 0 ? 1.0f : clipList[clip].clip->length;
}

}  // namespace engine
