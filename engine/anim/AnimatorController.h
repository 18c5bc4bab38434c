#pragma once
// AnimatorController: the data asset an Animator plays, loaded from JSON: parameters, one
// layer of states with their clips, transitions, and the default state.
//
// {
//   "parameters": [ {"name": "isAttacking", "type": "Bool", "default": false},
//                   {"name": "Run", "type": "Trigger"}, {"name": "Speed", "type": "Float"},
//                   {"name": "Variant", "type": "Int", "default": 0} ],
//   "layers": [ {
//     "name": "Base Layer",                                   optional
//     "defaultState": "Idle",                                 defaults to the first state
//     "states": [ {"name": "Idle", "clip": "anim/zombie/idle.clip.json", "speed": 1, "loop": true,
//                  "transitions": [ {"to": "Attack",
//                                    "conditions": [ {"parameter": "isAttacking", "mode": "If"},
//                                                    {"parameter": "Speed", "mode": "Greater",
//                                                     "threshold": 0.1} ],
//                                    "hasExitTime": false, "exitTime": 1,
//                                    "duration": 0.1, "fixedDuration": true, "offset": 0} ]} ],
//     "anyStateTransitions": [ {"to": "Die", "conditions": [...], "canTransitionToSelf": false} ]
//   } ]
// }
//
// "clip" is a resource path inside the assets folder or an inline clip object (see
// AnimationClip). Condition modes: If, IfNot, Greater, Less, Equals, NotEqual. A transition
// needs a condition or an exit time. Only one layer is supported.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/core/Result.h"

namespace engine {

/// Loads the clip a controller names by path (the animation service caches them).
using AnimationClipLoader =
    std::function<Result<std::shared_ptr<const AnimationClip>>(std::string_view path)>;

/// A loaded, validated controller. Shared read-only by every animator that plays it.
class AnimatorController {
public:
    /// A clip as this controller uses it: which of the controller's targets each track drives.
    struct ClipBinding {
        std::shared_ptr<const AnimationClip> clip;
        /// Per track of the clip, an index into targetPaths().
        std::vector<int> trackTargets;
    };

    /// Parses the JSON text of a controller; clips named by path come from `loadClip`.
    /// On any error nothing is built and the text names `fileName` and the JSON path.
    static Result<std::shared_ptr<const AnimatorController>> Parse(std::string_view jsonText,
                                                                   std::string_view fileName,
                                                                   const AnimationClipLoader& loadClip);

    /// Declared parameters, in file order (their index is the one FindParameter gives).
    const std::vector<AnimatorParameter>& parameters() const { return parameterList; }
    /// Index of the parameter with this name, or -1. No allocation.
    int FindParameter(std::string_view name) const { return Find(parameterIndex, name); }

    /// States of the layer, in file order.
    const std::vector<AnimatorState>& states() const { return stateList; }
    /// Index of the state with this name, or -1. No allocation.
    int FindState(std::string_view name) const { return Find(stateIndex, name); }
    /// The state an animator enters when it binds the controller or is reset.
    int defaultState() const { return defaultStateIndex; }
    /// Tested before the current state's own transitions.
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyTransitions; }

    /// Clips the states play; a clip file used by several states appears once.
    const std::vector<ClipBinding>& clips() const { return clipList; }
    /// Every distinct object path the clips animate ("" is the animator's own object).
    const std::vector<std::string>& targetPaths() const { return paths; }

    /// Seconds one cycle of the state's clip lasts at speed 1 (1 for an empty state).
    float ClipLength(int state) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    static int Find(const NameMap& map, std::string_view name) {
        const auto it = map.find(name);
        return it == map.end() ? -1 : it->second;
    }

    friend class AnimatorControllerReader;

    std::vector<AnimatorParameter> parameterList;
    NameMap parameterIndex;
    std::vector<AnimatorState> stateList;
    NameMap stateIndex;
    int defaultStateIndex = 0;
    std::vector<AnimatorTransition> anyTransitions;
    std::vector<ClipBinding> clipList;
    std::vector<std::string> paths;
};

}  // namespace engine
