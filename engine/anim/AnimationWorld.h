#pragma once
// AnimationWorld: the animation service. Advances every enabled animator once per frame,
// after Update and routines and before LateUpdate, with the frame's scaled delta (a time
// scale of 0 stops them), and loads controllers and clips once per path.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"

namespace engine {

class Animator;
struct AnimationEvent;

class AnimationWorld : public Subsystem {
public:
    /// Advances the animators enabled when the pass begins, in the order they were
    /// enabled; animation events fire inside their animator's advance.
    void OnAnimate(float deltaTime) override;

    /// The controller at this resource path inside the assets folder, read and parsed on
    /// first use; later calls share it. A failure is not kept, so a fixed file loads later.
    Result<std::shared_ptr<const AnimatorController>> LoadController(std::string_view path);
    /// The clip at this resource path, as LoadController.
    Result<std::shared_ptr<const AnimationClip>> LoadClip(std::string_view path);
    /// Forgets loaded assets; animators keep what they already hold.
    void ClearCache();

    /// Calls the event's operation on every component of the animator's object that has
    /// it, through the type registry; returns how many were called.
    static int DispatchEvent(Animator& animator, const AnimationEvent& event);

    /// Called by animators as they are enabled and disabled.
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    /// Enabled animators.
    std::size_t AnimatorCount() const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using Cache = std::unordered_map<std::string, std::shared_ptr<const T>, NameHash, std::equal_to<>>;

    std::vector<Animator*> animators;  // null where one left during a pass
    bool updating = false;
    bool holes = false;
    Cache<AnimatorController> controllers;
    Cache<AnimationClip> clips;
};

}  // namespace engine
